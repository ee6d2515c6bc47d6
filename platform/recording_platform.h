#pragma once
#include <string>
#include <vector>

#include "platform.h"

// A backend that performs nothing and records every call, so the program's
// logic can be tested without a display.
class RecordingPlatform : public Platform {
public:
    struct Caption {
        WindowHandle Window;
        std::string Text;
    };
    std::vector<Caption> Captions;

    void SetWindowText(WindowHandle window, const char* text) override;
};
