#pragma once
// A settings file of the test's own, in a scratch folder, on a date inside
// the daylight-saving calendar.
#include <string>

#include "core_fixture.h"
#include "settings_file.h"
#include "test_support.h"

class SettingsFileFixture : public CoreFixture {
protected:
    ScratchDirectory Scratch;
    std::string Path;

    void SetUp() override {
        CoreFixture::SetUp();
        Path = Scratch.File("KESTRANE.INI");
        SetSettingsFilePath(Path.c_str());
        SetWallClock(1995, 1, 10, 12, 0, 0);
    }
    void LoadFrom(const std::string& contents) {
        WriteFile(Path, contents);
        Settings = SettingsRecord{};
        LoadSettings();
    }
};
