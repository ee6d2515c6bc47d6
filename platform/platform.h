#pragma once
#include <cstdint>

// Handles the program passes around; 0 means "none".
using WindowHandle = std::uintptr_t;
using InstanceHandle = std::uintptr_t;

// What the program expects of the desktop. The Qt backend drives a real
// window; the recording backend logs every call for the tests. Texts cross
// this boundary in the program's 8-bit Windows-1252 form.
class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetWindowText(WindowHandle window, const char* text) = 0;
};

// The backend in use; a silent one until a backend is installed.
Platform& ActivePlatform();
void InstallPlatform(Platform* platform);
