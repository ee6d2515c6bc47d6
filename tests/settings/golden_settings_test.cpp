// Each settings file under tests/golden/settings loaded, then saved again: the
// values the program read (NAME.loaded) and the bytes it wrote (NAME.saved).
// NAME.missing stands for no file at all; NAME.clock, when present, holds the
// wall clock of the load instead of 1995-06-15 12:00:00.
#include <gtest/gtest.h>

#include "golden_support.h"
#include "meridian_model.h"
#include "settings_file.h"
#include "test_support.h"

namespace kestrane {
namespace {

std::string SettingsDirectory() { return golden::Directory() + "/settings"; }

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names = golden::NamesEndingWith(SettingsDirectory(), ".ini");
    for (const auto& name : golden::NamesEndingWith(SettingsDirectory(), ".missing")) names.push_back(name);
    return names;
}

std::vector<std::pair<std::string, std::string>> LoadedValues(const Settings& s) {
    auto n = [](long value) { return std::to_string(value); };
    return {
        {"VersionMajor", n(s.versionMajor)},
        {"VersionMinor", n(s.versionMinor)},
        {"IconTitle", std::string(s.iconTitle.view())},
        {"TimeZoneSelection", n(s.zoneRow)},
        {"DaylightSavingsTime", n(s.daylightSaving)},
        {"DST_RB_Manual", n(s.dstManual)},
        {"DST_RB_US", n(s.dstUS)},
        {"DST_RB_UK", n(s.dstUK)},
        {"DST_RB_Europe", n(s.dstEurope)},
        {"RestoredUpdateInterval", n(s.restoredIntervalSeconds)},
        {"Radio1", n(s.realTime)},
        {"Radio2", n(s.every1s)},
        {"Radio3", n(s.every5s)},
        {"Radio4", n(s.every10s)},
        {"RBNormal", n(s.normalRotation)},
        {"RBReverse", n(s.reverseRotation)},
        {"BackgroundSelection", n(s.backgroundRow)},
        {"AlwaysOnTop", n(s.alwaysOnTop)},
        {"SystemTimeZone", n(s.systemTimeZone)},
        {"PreciseEphemeris", n(s.preciseEphemeris)},
    };
}

class GoldenSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenSettings, LoadThenSaveGivesTheStoredBytes) {
    const std::string base = SettingsDirectory() + "/" + GetParam();
    ScratchDirectory scratch;
    const std::string path = scratch.File("KESTRANE.INI");
    if (golden::Exists(base + ".ini")) golden::WriteBytes(path, golden::ReadBytes(base + ".ini"));

    int clock[6] = {1995, 6, 15, 12, 0, 0};
    if (golden::Exists(base + ".clock")) {
        ASSERT_TRUE(golden::ParseClock(golden::ReadBytes(base + ".clock"), clock));
    }

    // What the program goes on with: the file's settings as the model takes them at that clock.
    const SettingsFile file(path);
    MeridianModel model;
    model.TakeSettings(file.Load().settings, MakeCivilTime(clock[0], clock[1], clock[2], clock[3], clock[4], clock[5]));
    const std::string loaded = golden::FormatLoaded(LoadedValues(model.settings()));
    ASSERT_TRUE(file.Save(model.settings()));
    const std::string saved = golden::ReadBytes(path);

    if (golden::Regenerating()) {
        golden::WriteBytes(base + ".loaded", loaded);
        golden::WriteBytes(base + ".saved", saved);
        GTEST_SKIP() << "written " << base << ".loaded and .saved";
    }
    EXPECT_EQ(loaded, golden::ReadBytes(base + ".loaded"));
    EXPECT_EQ(saved, golden::ReadBytes(base + ".saved"));
}

INSTANTIATE_TEST_SUITE_P(golden, GoldenSettings, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kestrane
