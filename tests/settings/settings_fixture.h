#pragma once
// A settings file of the test's own, in a scratch folder.
#include <gtest/gtest.h>

#include <string>

#include "settings_file.h"
#include "test_support.h"

class SettingsFileFixture : public testing::Test {
protected:
    ScratchDirectory Scratch;
    std::string Path = Scratch.File("KESTRANE.INI");
    kestrane::SettingsFile File{Path};

    // The settings a file with these contents gives (the defaults when it has a problem).
    kestrane::Settings LoadFrom(const std::string& contents) { return Loaded(contents).settings; }

    kestrane::LoadResult Loaded(const std::string& contents) {
        WriteFile(Path, contents);
        return File.Load();
    }
};
