#include "shell_state.h"

InstanceHandle AppInstance = 0;
WindowHandle MainWindow = 0;
std::uint16_t RepaintPending = 0;
std::uint16_t IconicState = 0;
