#include "platform.h"

namespace {

class NullPlatform final : public Platform {
public:
    void SetWindowText(WindowHandle, const char*) override {}
};

NullPlatform Silent;
Platform* Installed = &Silent;

}  // namespace

Platform& ActivePlatform() { return *Installed; }

void InstallPlatform(Platform* platform) { Installed = platform ? platform : &Silent; }
