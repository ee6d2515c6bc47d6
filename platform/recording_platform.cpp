#include "recording_platform.h"

void RecordingPlatform::SetWindowText(WindowHandle window, const char* text) {
    Captions.push_back({window, text});
}
