#pragma once
#include "platform.h"

// Turns the window's standard system menu into the program's: About first,
// Restore renamed "C&urrent Meridian", Help, and no Size or Maximize.
void SetUpSystemMenu(WindowHandle window);
