// A site's night runs from its own noon, whatever the computer's zone: the
// Sun sets and rises inside it, in that order, and the chart's hours are
// the site's local hours.
#include <gtest/gtest.h>

#include "named_zone.h"
#include "night_view.h"

namespace kestrane {
namespace {

Zone Named(const char* name) {
    Result<Zone> zone = NamedZone(name);
    EXPECT_TRUE(zone) << name;
    return zone ? *zone : Zone::FixedOffset(0);
}

TEST(SiteNight, NeverSplitsWhateverTheComputersZone) {
    const struct {
        const char* what;
        ObservingSite site;
        const char* siteZone;  // nullptr: none known
        Zone clock;
        LocalDate date;
        int sunsetUtcDay;     // the evening's date as UTC reads it
        int beginUtcHour;     // the noon that cuts the night, in UTC: the site's, never the computer's
        double shownHours;    // the offset its times are shown at (positive west)
    } cases[] = {
        {"Tokyo on a UTC computer", {35.68, 139.77}, nullptr, Zone::FixedOffset(0), {2027, 2, 19}, 19, 2, 0},
        {"Tokyo in its zone on a UTC computer", {35.68, 139.77}, "Asia/Tokyo", Zone::FixedOffset(0), {2027, 2, 19}, 19, 3, -9},
        {"Santiago on a Tokyo computer", {-33.45, -70.67}, "America/Santiago", Named("Asia/Tokyo"), {2027, 1, 3}, 3, 15, 3},
        {"Santiago without a zone on a Tokyo computer", {-33.45, -70.67}, nullptr, Named("Asia/Tokyo"), {2027, 1, 3}, 3, 16, -9},
        {"Honolulu on a Berlin computer", {21.31, -157.86}, "Pacific/Honolulu", Named("Europe/Berlin"), {2027, 3, 1}, 2, 22, 10},
        {"a site at 180 E", {-16.5, 180.0}, nullptr, Zone::FixedOffset(0), {2027, 3, 1}, 1, 0, 0},
        {"a site at 180 W", {-16.5, -180.0}, nullptr, Zone::FixedOffset(0), {2027, 3, 1}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Zone> own = c.siteZone ? std::optional<Zone>(Named(c.siteZone)) : std::nullopt;
        const SiteZones zones = ZonesOfSite(c.site, own, c.clock);
        NightRequest request;
        request.date = c.date;
        request.site = c.site;
        const Result<NightView> view = ViewNight(request, zones);
        ASSERT_TRUE(view) << view.reason();
        const Night& n = view->night;
        ASSERT_TRUE(n.sun.set.at && n.sun.rise.at);
        EXPECT_LT(SecondsBetween(n.begin.tt, n.sun.set.at->tt), 0.5 * 86400) << "the evening in the first half";
        EXPECT_GT(SecondsBetween(n.sun.set.at->tt, n.sun.rise.at->tt), 0) << "set, then rise";
        EXPECT_GT(SecondsBetween(n.sun.rise.at->tt, n.end.tt), 0);
        EXPECT_EQ(UtcToSecond(*n.sun.set.at).day, c.sunsetUtcDay);
        EXPECT_EQ(UtcToSecond(n.begin).hour, c.beginUtcHour);
        // The chart's hours are whole hours of the zone shown.
        ASSERT_FALSE(view->hours.empty());
        const HourMark& first = view->hours.front();
        EXPECT_EQ(first.local.minute, 0);
        EXPECT_EQ(zones.shown.LocalOf(first.at).utOffsetHours, c.shownHours);
    }
}

// Mars Now and kestrane-cm ask for a night the same way: the choices made,
// else the settings', and without a date the night in progress or coming.
TEST(NightRequestOf, TakesTheChoicesThenTheSettingsAndTheNightInProgress) {
    Settings settings;
    settings.siteMinimumAltitude = 25;
    settings.sunLimit = -120;
    const ObservingSite tokyo{35.68, 139.77};
    const SiteZones zones = ZonesOfSite(tokyo, std::nullopt, Zone::FixedOffset(-9));
    const Instant beforeDawn = *InstantFromUtc({2026, 12, 22, 18, 0, 0.0});  // 03:00 in Tokyo, the 23rd

    const Result<NightRequest> open = NightRequestOf({tokyo, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                                     settings, beforeDawn, zones);
    ASSERT_TRUE(open) << open.reason();
    EXPECT_EQ(open->date, (LocalDate{2026, 12, 22}));
    EXPECT_EQ(open->minimumAltitude, 25);
    EXPECT_EQ(open->sunLimit, -12);
    EXPECT_FALSE(open->target);

    const Result<NightRequest> chosen =
        NightRequestOf({tokyo, LocalDate{2027, 2, 19}, 10.0, -18.0, FeatureTarget{290, 20}}, settings, beforeDawn, zones);
    ASSERT_TRUE(chosen) << chosen.reason();
    EXPECT_EQ(chosen->date, (LocalDate{2027, 2, 19}));
    EXPECT_EQ(chosen->minimumAltitude, 10);
    EXPECT_EQ(chosen->sunLimit, -18);
    ASSERT_TRUE(chosen->target);
    EXPECT_EQ(chosen->target->withinDegrees, 20);

    const Result<NightRequest> outside = NightRequestOf({tokyo, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                                        settings, *InstantFromUtc({2150, 1, 1, 0, 0, 0.0}), zones);
    EXPECT_FALSE(outside);
}

}  // namespace
}  // namespace kestrane
