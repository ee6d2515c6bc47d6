#pragma once
#include <cstdint>

#include "platform.h"

inline constexpr char IconClassName[] = "Kestrane";
inline constexpr char HelpFileName[] = "KESTRANE.HLP";

// Commands the program adds to the system menu.
inline constexpr WParam AboutCommand = 100;
inline constexpr WParam HelpCommand = 101;

// The one timer of the program.
inline constexpr unsigned UpdateTimerId = 0;

// Where the window sits and how big it is, frame included.
inline constexpr int IconWindowX = 200;
inline constexpr int IconWindowY = 325;
inline constexpr int IconWindowWidth = 275;
inline constexpr int IconWindowHeight = 80;

// Starts the rotation-frame state and registers the window class; 0 on failure.
std::uint16_t RegisterIconClass(InstanceHandle instance);

// Creates MainWindow, hidden, unless it exists already; topmost when asked for.
void CreateIconWindow();

LResult IconWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
