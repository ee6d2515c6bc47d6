#pragma once
#include "platform.h"

inline constexpr char ReadOnlyNotice[] = "Kestrane.INI is marked as Read-Only\r    Your changes cannot be saved";

// The settings dialog's procedure: fills the controls on WM_INITDIALOG and,
// on "Clear Skies" (or Enter), stores, saves and applies them.
int AboutBoxProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

// Runs the settings dialog modally with owner as its parent.
void RunAboutBox(WindowHandle owner);
