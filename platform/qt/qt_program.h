#pragma once
#include "platform.h"

using ProgramEntry = int (*)(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                             int showCommand);

// Starts Qt on the desktop's display, finds out whether another copy runs in
// this user's session, installs the Qt backend and runs the program's entry.
// Without a display it says so in one line on stderr and returns 1.
int RunDesktopProgram(int argc, char** argv, ProgramEntry entry);
