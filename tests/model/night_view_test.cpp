// What the night chart is given: the span from an hour before sunset to an
// hour after sunrise (noon to noon when the Sun stays up or down), whole
// hours of the zone shown, through a change of the clocks, the target's
// transits and the longitudes seen.
#include <gtest/gtest.h>

#include <cmath>

#include "mars_observation.h"
#include "named_zone.h"
#include "night_view.h"

namespace kestrane {
namespace {

const ObservingSite Tokyo{35.68, 139.69};
const ObservingSite Longyearbyen{78.22, 15.65};

NightView Viewed(LocalDate date, ObservingSite site, const SiteZones& zones, std::optional<FeatureTarget> target = {}) {
    NightRequest request;
    request.date = date;
    request.site = site;
    request.target = target;
    Result<NightView> view = ViewNight(request, zones);
    EXPECT_TRUE(view) << (view ? "" : view.reason());
    return view ? *view : NightView{};
}

SiteZones Both(const Zone& zone) { return {zone, zone}; }

TEST(ViewNight, FromAnHourBeforeSunsetToAnHourAfterSunrise) {
    const NightView v = Viewed({2026, 12, 22}, Tokyo, Both(Zone::FixedOffset(-9)));
    const Night& n = v.night;
    ASSERT_TRUE(n.sun.set.at && n.sun.rise.at);
    EXPECT_NEAR(SecondsBetween(v.from.tt, n.sun.set.at->tt), 3600, 1e-3);
    EXPECT_NEAR(SecondsBetween(n.sun.rise.at->tt, v.to.tt), 3600, 1e-3);
    ASSERT_GE(v.samples.size(), 2u);
    EXPECT_NEAR(SecondsBetween(v.from.tt, v.samples.front().time.tt), 0, 1e-3);
    EXPECT_NEAR(SecondsBetween(v.samples.back().time.tt, v.to.tt), 0, 1e-3);
    EXPECT_NEAR(SecondsBetween(v.samples[0].time.tt, v.samples[1].time.tt), NightChartStepSeconds, 1e-3);
}

// Where the Sun neither sets nor rises the chart shows the whole night, noon to noon.
TEST(ViewNight, NoonToNoonInPolarDayAndPolarNight) {
    for (const LocalDate date : {LocalDate{2027, 6, 21}, LocalDate{2026, 12, 22}}) {
        SCOPED_TRACE(date.month == 6 ? "polar day" : "polar night");
        const NightView v = Viewed(date, Longyearbyen, Both(Zone::FixedOffset(-1)));
        EXPECT_FALSE(v.night.sun.set.at || v.night.sun.rise.at);
        EXPECT_NEAR(SecondsBetween(v.night.begin.tt, v.from.tt), 0, 1e-3);
        EXPECT_NEAR(SecondsBetween(v.night.end.tt, v.to.tt), 0, 1e-3);
        // The hours across it: none missing at either end.
        ASSERT_FALSE(v.hours.empty());
        EXPECT_LE(SecondsBetween(v.from.tt, v.hours.front().at.tt), 3600 + 1e-3);
        EXPECT_LE(SecondsBetween(v.hours.back().at.tt, v.to.tt), 3600 + 1e-3);
        EXPECT_GE(v.hours.size(), 23u);
    }
}

// The hours are whole hours of the zone shown, not of the one whose noon
// cuts the night: on India's half-hour offset they fall at half past in UT.
// Each is an hour after the one before, and the C.M. has turned 14.6
// degrees (Mars turns 350.89 degrees a day against the Earth).
TEST(ViewNight, HoursAreWholeHoursOfTheZoneShown) {
    const Zone india = Zone::FixedOffset(-5.5);
    const NightView v = Viewed({2026, 12, 22}, Tokyo, {Zone::FixedOffset(-9), india});
    ASSERT_GE(v.hours.size(), 10u);
    EXPECT_LT(SecondsBetween(v.from.tt, v.hours.front().at.tt), 3600);
    EXPECT_GE(SecondsBetween(v.from.tt, v.hours.front().at.tt), 0);
    EXPECT_GE(SecondsBetween(v.hours.back().at.tt, v.to.tt), 0);
    for (std::size_t i = 0; i < v.hours.size(); ++i) {
        const HourMark& h = v.hours[i];
        EXPECT_EQ(h.local.minute, 0);
        EXPECT_EQ(UtcToSecond(h.at).minute, 30);
        EXPECT_EQ(india.LocalOf(h.at).clock.hour, h.local.hour);
        if (i == 0) continue;
        EXPECT_NEAR(SecondsBetween(v.hours[i - 1].at.tt, h.at.tt), 3600, 1e-3);
        EXPECT_NEAR(std::remainder(h.centralMeridian - v.hours[i - 1].centralMeridian, 360), 14.6, 0.1);
    }
}

// Berlin's clocks go back at 03:00 on 2027-10-31: the hours go on an hour of
// UT apart, and 02:00 is read twice.
TEST(ViewNight, HoursKeepToTheClockThroughItsChange) {
    const Result<Zone> berlin = NamedZone("Europe/Berlin");
    ASSERT_TRUE(berlin) << berlin.reason();
    const NightView v = Viewed({2027, 10, 30}, {52.52, 13.40}, Both(*berlin));
    std::vector<int> read;
    for (const HourMark& h : v.hours)
        if (h.local.hour <= 4) read.push_back(h.local.hour);
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 2, 3, 4}));
    for (std::size_t i = 1; i < v.hours.size(); ++i)
        EXPECT_NEAR(SecondsBetween(v.hours[i - 1].at.tt, v.hours[i].at.tt), 3600, 1e-3);
}

// Each transit of the target has it on the central meridian, within the
// chart's span; each observable span gives the band of longitudes it turns.
TEST(ViewNight, TheTargetsTransitsAndTheLongitudesSeen) {
    const NightView v = Viewed({2026, 12, 22}, Tokyo, Both(Zone::FixedOffset(-9)), FeatureTarget{290, 30});
    ASSERT_FALSE(v.targetTransits.empty());
    for (const Instant& t : v.targetTransits) {
        EXPECT_GE(SecondsBetween(v.from.tt, t.tt), 0);
        EXPECT_GE(SecondsBetween(t.tt, v.to.tt), 0);
        const Result<MarsObservation> mars = ObserveMarsAt(t);
        ASSERT_TRUE(mars);
        EXPECT_NEAR(std::remainder(mars->centralMeridian - 290, 360), 0, 0.01);
    }
    ASSERT_FALSE(v.night.observable.empty()) << "Mars is up in the evening";
    ASSERT_EQ(v.observedBands.size(), v.night.observable.size());
    for (std::size_t i = 0; i < v.observedBands.size(); ++i) {
        EXPECT_EQ(v.observedBands[i].from, v.night.observable[i].centralMeridianFrom);
        EXPECT_EQ(v.observedBands[i].to, v.night.observable[i].centralMeridianTo);
    }
    EXPECT_TRUE(Viewed({2026, 12, 22}, Tokyo, Both(Zone::FixedOffset(-9))).targetTransits.empty()) << "no target";
}

TEST(ViewNight, RefusesANightTheEphemerisCannotRead) {
    NightRequest request;
    request.date = {1850, 6, 1};
    request.site = Tokyo;
    const Result<NightView> view = ViewNight(request, Both(Zone::FixedOffset(-9)));
    ASSERT_FALSE(view);
    EXPECT_FALSE(view.reason().empty());
}

}  // namespace
}  // namespace kestrane
