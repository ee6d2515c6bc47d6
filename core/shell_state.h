#pragma once
#include <cstdint>

#include "platform.h"

// State shared between the core and the desktop shell.
extern InstanceHandle AppInstance;
extern WindowHandle MainWindow;         // 0 until the window exists
extern std::uint16_t RepaintPending;    // repaint before the next message is dispatched
extern std::uint16_t IconicState;       // size type of the last size message: 0 restored, 1 minimized
