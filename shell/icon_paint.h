#pragma once
#include "platform.h"

// Draws the whole window for IconicState: minimized, the chosen background
// and the frame's picture at (2, 2); restored, the clock and meridian lines.
void PaintIconWindow(WindowHandle window);
