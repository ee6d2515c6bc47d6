// Each settings file under tests/golden/settings loaded, then saved again: the
// values the program read (NAME.loaded) and the bytes it wrote (NAME.saved).
// NAME.missing stands for no file at all; NAME.clock, when present, holds the
// wall clock of the load instead of 1995-06-15 12:00:00.
#include "core_fixture.h"
#include "golden_support.h"
#include "test_support.h"

namespace {

std::string SettingsDirectory() { return golden::Directory() + "/settings"; }

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names = golden::NamesEndingWith(SettingsDirectory(), ".ini");
    for (const auto& name : golden::NamesEndingWith(SettingsDirectory(), ".missing")) names.push_back(name);
    return names;
}

std::vector<std::pair<std::string, std::string>> LoadedValues() {
    const SettingsRecord& s = Settings;
    auto n = [](long value) { return std::to_string(value); };
    return {
        {"VersionMajor", n(s.VersionMajor)},
        {"VersionMinor", n(s.VersionMinor)},
        {"IconTitle", s.IconTitle},
        {"TimeZoneSelection", n(s.TimeZoneSelection)},
        {"DaylightSavingsTime", n(s.DaylightSavingsTime)},
        {"DST_RB_Manual", n(s.DST_RB_Manual)},
        {"DST_RB_US", n(s.DST_RB_US)},
        {"DST_RB_UK", n(s.DST_RB_UK)},
        {"DST_RB_Europe", n(s.DST_RB_Europe)},
        {"RestoredUpdateInterval", n(s.RestoredUpdateInterval)},
        {"Radio1", n(s.Radio1)},
        {"Radio2", n(s.Radio2)},
        {"Radio3", n(s.Radio3)},
        {"Radio4", n(s.Radio4)},
        {"RBNormal", n(s.RBNormal)},
        {"RBReverse", n(s.RBReverse)},
        {"BackgroundSelection", n(s.BackgroundSelection)},
        {"AlwaysOnTop", n(s.AlwaysOnTop)},
    };
}

class GoldenSettings : public CoreFixture, public testing::WithParamInterface<std::string> {};

TEST_P(GoldenSettings, LoadThenSaveGivesTheStoredBytes) {
    const std::string base = SettingsDirectory() + "/" + GetParam();
    ScratchDirectory scratch;
    const std::string path = scratch.File("KESTRANE.INI");
    if (golden::Exists(base + ".ini")) golden::WriteBytes(path, golden::ReadBytes(base + ".ini"));

    int clock[6] = {1995, 6, 15, 12, 0, 0};
    if (golden::Exists(base + ".clock")) {
        ASSERT_TRUE(golden::ParseClock(golden::ReadBytes(base + ".clock"), clock));
    }
    ASSERT_TRUE(SetWallClock(clock[0], clock[1], clock[2], clock[3], clock[4], clock[5]));

    Settings = SettingsRecord{};
    SetSettingsFilePath(path.c_str());
    LoadSettings();
    const std::string loaded = golden::FormatLoaded(LoadedValues());
    ASSERT_EQ(SaveSettings(), 0);
    const std::string saved = golden::ReadBytes(path);

    if (golden::Regenerating()) {
        golden::WriteBytes(base + ".loaded", loaded);
        golden::WriteBytes(base + ".saved", saved);
        GTEST_SKIP() << "written " << base << ".loaded and .saved";
    }
    EXPECT_EQ(loaded, golden::ReadBytes(base + ".loaded"));
    EXPECT_EQ(saved, golden::ReadBytes(base + ".saved"));
}

INSTANTIATE_TEST_SUITE_P(golden, GoldenSettings, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
