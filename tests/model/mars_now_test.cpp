// What the Mars Now window reads from a reading: the season as Ls is shown,
// the observer's line, and the instant it describes.
#include "mars_now.h"

#include "observer_texts.h"
#include "transit_plan.h"
#include "refraction.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(MarsNow, FromASiteMarsIsSeenLiftedByRefraction) {
    const MeridianReading reading = PreciseReadingAt({2026, 12, 22, 20, 42, 0});
    EXPECT_FALSE(ReadMarsNow(reading).fromSite) << "no site, no altitudes";
    const MarsNow now = ReadMarsNow(reading, ObservingSite{35.68, 139.69});
    ASSERT_TRUE(now.fromSite);
    EXPECT_EQ(now.fromSite->sky.mars, ApparentAltitude(now.fromSite->sky.marsGeometric));
    EXPECT_GT(now.fromSite->sky.mars, now.fromSite->sky.marsGeometric);
    const std::string line = ObservationLine(now);
    for (const char* part : {"  RA ", "  Dec ", "  elong ", "  mag ", "  MY 39", "  LTST ", "  Q ", "  alt ", "  q "})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST(MarsNow, ObservableNowWeighsTheSeenAltitudeAndTheTrueSun) {
    const struct {
        double marsSeen, sun, minimum;
        bool observable;
    } cases[] = {
        {15.0, -6.01, 15, true},   // at the limit
        {14.99, -12, 15, false},   // Mars too low
        {40, -5.99, 15, false},    // the Sun not yet down
        {0.1, -18, 0, true},       // any altitude above the horizon
    };
    for (const auto& c : cases) {
        MarsNow::FromSite from;
        from.sky.mars = c.marsSeen;
        from.sky.sun = c.sun;
        EXPECT_EQ(ObservableFromSite(from, c.minimum), c.observable) << c.marsSeen << " " << c.sun;
    }
}

TEST(TransitPlan, JudgesMarsByTheAltitudeItIsSeenAt) {
    // A night transit with a minimum set between Mars' true and seen
    // altitudes: refraction lifts it over, as the eye sees it.
    TransitPlanRequest request;
    request.from = MakeCivilTime(2026, 12, 17, 0, 0, 0);
    request.westLongitude = 290;
    request.days = 10;
    request.site = ObservingSite{35.68, 139.69};
    request.minimumAltitude = 0;
    const Result<TransitPlan> plan = PlanTransits(request, Zone::FixedOffset(0));
    ASSERT_TRUE(plan);
    const PlannedTransit* night = nullptr;
    for (const PlannedTransit& t : plan->transits)
        if (t.sky->sun < SunDownAltitude && t.sky->marsGeometric > 1) night = &t;
    ASSERT_NE(night, nullptr);
    EXPECT_GT(night->sky->mars, night->sky->marsGeometric);
    request.minimumAltitude = (night->sky->mars + night->sky->marsGeometric) / 2;
    const Result<TransitPlan> again = PlanTransits(request, Zone::FixedOffset(0));
    int found = 0;
    for (const PlannedTransit& t : again->transits) {
        // The same transit, found again: within a minute of the first.
        if (std::fabs(SecondsBetween(t.instant.tt, night->instant.tt)) > 60) continue;
        EXPECT_TRUE(t.observable);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST(ObserverTexts, RoundOnceAndCarry) {
    const struct {
        double hours;
        const char* ra;
        const char* clock;
    } cases[] = {
        {0.0, "00h00m00.0s", "00:00"},
        {23.99999, "00h00m00.0s", "00:00"},  // 23h59m59.96s carries round to 0
        {12.5, "12h30m00.0s", "12:30"},
        {-0.00001, "00h00m00.0s", "00:00"},
        {13.999, "13h59m56.4s", "14:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RightAscensionText(c.hours), c.ra) << c.hours;
        EXPECT_EQ(ClockText(c.hours), c.clock) << c.hours;
    }
    EXPECT_EQ(DeclinationText(-12.5), "-12\u00B030'00\"");
    EXPECT_EQ(DeclinationText(-0.0001), "+00\u00B000'00\"") << "no sign on a zero";
    EXPECT_EQ(DeclinationText(23.99999), "+24\u00B000'00\"") << "the seconds carry";
}

TEST(MarsNow, TheClassicCaptionStillGetsThePreciseNumbers) {
    // libastro with the rotation written apart (tests/data/ephem_mars_physical.csv):
    // CM 3.3611, De -11.1543, Ds -15.8068, SSL 4.5044, Ls 219.2665, D 24.2737",
    // phase 4.7362, k 0.998293, 0.385821 au, 3.20878 min, P 6.0103. Ours
    // agree within the measured worst; De, -11.1544 here, shows as -11.2.
    Settings classic;
    const MarsNow now = ReadMarsNow(ReadingAt(classic, *InstantFromUtc({2018, 7, 27, 20, 7, 0}), Zone::FixedOffset(0)));
    ASSERT_TRUE(now.observation);
    // The numbers of the observing log follow (pinned with their own tests).
    const std::string head =
        "2018-07-27 20:07 UT  CM 3.4\u00B0  De -11.2\u00B0  Ds -15.8\u00B0  SSL 4.5\u00B0  Ls 219.3\u00B0 "
        "(northern autumn)  D 24.3\"  phase 4.7\u00B0  k 99.8%  \u0394 0.386 au  LT 3.21 min  P 6.0\u00B0  ";
    EXPECT_EQ(ObservationLine(now).substr(0, head.size()), head);
}

}  // namespace
}  // namespace kestrane
