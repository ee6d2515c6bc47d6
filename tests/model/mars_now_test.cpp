// What the Mars Now window reads from a reading: the season as Ls is shown,
// the observer's line, and the instant it describes.
#include "mars_now.h"

#include <gtest/gtest.h>

namespace kestrane {
namespace {

TEST(MarsNow, TheSeasonFollowsLsAsItIsShown) {
    const struct {
        double ls;
        int decimals;
        const char* season;
    } cases[] = {
        {0.0, 2, "northern spring"},       {89.994, 2, "northern spring"}, {89.997, 2, "northern summer"},
        {89.96, 1, "northern summer"},     {179.99, 2, "northern summer"}, {180.0, 2, "northern autumn"},
        {269.999, 2, "northern winter"},   {359.994, 2, "northern winter"},
        {359.996, 2, "northern spring"},  // shown as 0.00
    };
    for (const auto& c : cases) EXPECT_EQ(MarsSeason(c.ls, c.decimals), c.season) << c.ls;
}

MeridianReading PreciseReadingAt(const UtcReading& utc) {
    Settings settings;
    settings.preciseEphemeris = 1;
    return ReadingAt(settings, *InstantFromUtc(utc), Zone::FixedOffset(-9));
}

TEST(MarsNow, ReadsTheInstantOfTheReading) {
    const MarsNow now = ReadMarsNow(PreciseReadingAt({2016, 12, 31, 23, 59, 60.4}));
    EXPECT_EQ(now.utc.second, 60.0) << "the leap second, to the second";
    EXPECT_EQ(now.timeScale, TimeScaleStatus::LeapSecond);
    EXPECT_EQ(now.local.hour, 8);
    ASSERT_TRUE(now.observation);
    EXPECT_EQ(ObservationLine(now).rfind("2016-12-31 23:59 UT  CM ", 0), 0u) << ObservationLine(now);

    const MarsNow outside = ReadMarsNow(PreciseReadingAt({2150, 1, 1, 0, 0, 0}));
    EXPECT_FALSE(outside.observation);
    EXPECT_NE(ObservationLine(outside).find("no precise ephemeris"), std::string::npos);
}

TEST(MarsNow, TheObserversLineNeverShows360) {
    MarsNow now;
    now.observation = MarsObservation{};
    now.observation->centralMeridian = 359.96;
    now.observation->solarLongitude = 359.97;
    const std::string line = ObservationLine(now);
    EXPECT_NE(line.find("CM 0.0\u00B0"), std::string::npos) << line;
    EXPECT_NE(line.find("Ls 0.0\u00B0 (northern spring)"), std::string::npos) << line;
}

}  // namespace
}  // namespace kestrane
