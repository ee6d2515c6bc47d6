#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app_controller.h"
#include "fake_desktop.h"
#include "test_support.h"

namespace kestrane::testing {

// A controller on a fake desktop and a fixed clock, with its settings file in
// a scratch folder: started as the program starts, minimized.
// A file this version saved that holds none of its choices: no greeting, the stored defaults.
inline std::string ThisVersionsFile() {
    return "[Kestrane]\nVersionMajor=" + std::to_string(KestraneVersionMajor) +
           "\nVersionMinor=" + std::to_string(KestraneVersionMinor) + "\n";
}

class ControllerFixture : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::string iniPath = scratch.File("KESTRANE.INI");
    FixedClock clock{MakeCivilTime(2000, 1, 1, 12, 0, 0)};
    FakeDesktop desktop;
    std::optional<AppController> controller;

    AppController& Started() {
        controller.emplace(desktop, clock, SettingsFile(iniPath));
        controller->Start();
        controller->WindowMinimized();
        return *controller;
    }
};

}  // namespace kestrane::testing
