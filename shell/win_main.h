#pragma once
#include "platform.h"

// The program: one copy only, the window class, the first-run check, the
// window shown minimized with its timer, and the message loop. Returns the
// exit code, 0 after a start-up failure too.
int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine, int showCommand);

// Runs until WM_QUIT, repainting before a message is dispatched whenever an
// update asked for it. Returns the quit message's code.
int RunMessageLoop();
