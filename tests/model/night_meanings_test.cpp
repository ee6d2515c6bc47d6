// What a night means, from other directions than its events' times: polar
// day and night at both poles, against the Sun's own altitudes through the
// night and in the summary's words; and which night is the current one at
// moments of the evening, the small hours and the morning, in several zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "named_zone.h"
#include "night_summary.h"
#include "night_view.h"
#include "observing_night.h"

namespace kestrane {
namespace {

// Checks what a night is taken to be, in two table-driven tests. The first computes a night,
// samples the Sun's altitude between the night's own ends, and holds the events, the reasons for
// their absence and the summary's words against those samples. The second turns a local clock
// reading into an instant and asks which date's night it belongs to, both directly and through the
// request built from an empty choice. Sites are given as latitude and east longitude, so south and
// west are negative.
constexpr ObservingSite Longyearbyen = {78.22, 15.65};
constexpr ObservingSite McMurdo = {-77.85, 166.67};

// The kind expected of a case; it selects which of the checks below apply.
enum class SunKind { PolarDay, PolarNight, SetsAndRises };

// The same dates are used at opposite ends of the Earth, so a rule that took June for summer
// everywhere would fail in the south.
TEST(PolarSun, PolarDayHasNoSunsetAndPolarNightNoSunriseAtBothPoles) {
    const struct {
        const char* what;
        ObservingSite site;
        const char* zone;
        LocalDate date;
        SunKind kind;
    } cases[] = {
        {"the north in June", Longyearbyen, "Arctic/Longyearbyen", {2026, 6, 21}, SunKind::PolarDay},
        {"the north in December", Longyearbyen, "Arctic/Longyearbyen", {2026, 12, 21}, SunKind::PolarNight},
        {"the north at the equinox", Longyearbyen, "Arctic/Longyearbyen", {2026, 3, 20}, SunKind::SetsAndRises},
        {"the south in December", McMurdo, "Antarctica/McMurdo", {2026, 12, 21}, SunKind::PolarDay},
        {"the south in June", McMurdo, "Antarctica/McMurdo", {2026, 6, 21}, SunKind::PolarNight},
        // Polar nights whose noon still brings civil twilight.
        {"Utqiagvik in December", {71.29, -156.79}, "America/Anchorage", {2026, 12, 21}, SunKind::PolarNight},
        {"McMurdo in May", McMurdo, "Antarctica/McMurdo", {2031, 5, 4}, SunKind::PolarNight},
        {"the south at the equinox", McMurdo, "Antarctica/McMurdo", {2026, 9, 23}, SunKind::SetsAndRises},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed ASSERT leaves the whole test, not just this case. It guards each Result that is
        // dereferenced afterwards; the EXPECTs let the remaining checks run.
        const Result<Zone> zone = NamedZone(c.zone);
        ASSERT_TRUE(zone) << zone.reason();
        NightRequest request;
        request.date = c.date;
        request.site = c.site;
        const Result<Night> night = ComputeNight(request, *zone);
        ASSERT_TRUE(night) << night.reason();

        // The Sun's own altitude from noon to noon decides the kind: the
        // upper limb, refracted, clears the horizon all the while or never.
        const auto samples = SampleNight(night->begin, night->end, c.site, 600);
        ASSERT_TRUE(samples) << samples.reason();
        // Only the extremes matter: the lowest sample shows whether the Sun ever went down, the
        // highest whether it ever came up.
        const auto [low, high] = std::minmax_element(samples->begin(), samples->end(), [](const auto& a, const auto& b) {
            return a.sunAltitude < b.sunAltitude;
        });
        const SunEvents& sun = night->sun;
        const std::string said = SummarizeNight(*night, *zone, std::nullopt).sun;
        switch (c.kind) {
            case SunKind::PolarDay:
                // Stricter than needed: with refraction the upper limb still shows while the
                // centre is about 0.8 degrees below the horizon.
                EXPECT_GT(low->sunAltitude, 0.0);
                EXPECT_FALSE(sun.set.at);
                EXPECT_FALSE(sun.rise.at);
                // An event without a time must say why. Set and rise give the same reason here,
                // since the Sun crosses the horizon in neither direction.
                EXPECT_EQ(sun.set.absence, EventAbsence::StaysAbove);
                EXPECT_EQ(sun.rise.absence, EventAbsence::StaysAbove);
                EXPECT_EQ(said, "Sun: up all night (polar day)");
                EXPECT_EQ(AbsenceClause(NightEventKind::SunSet, sun.set.absence), "up all night (polar day)");
                EXPECT_EQ(AbsenceClause(NightEventKind::SunRise, sun.rise.absence), "up all night (polar day)");
                break;
            case SunKind::PolarNight:
                // The limit is -1 rather than 0 because the upper limb already shows with the
                // centre at about -0.8; below -1 even the noon Sun is clearly down.
                EXPECT_LT(high->sunAltitude, -1.0);
                EXPECT_FALSE(sun.set.at);
                EXPECT_FALSE(sun.rise.at);
                EXPECT_EQ(sun.set.absence, EventAbsence::StaysBelow);
                EXPECT_EQ(sun.rise.absence, EventAbsence::StaysBelow);
                EXPECT_EQ(AbsenceClause(NightEventKind::SunSet, sun.set.absence), "down all day (polar night)");
                EXPECT_EQ(AbsenceClause(NightEventKind::SunRise, sun.rise.absence), "down all day (polar night)");
                // Below the horizon all day, or said by the deepest level it stays below.
                EXPECT_TRUE(said.rfind("Sun: down all day (polar night)", 0) == 0 ||
                            (said.rfind("Sun: below -", 0) == 0 && said.find("all day") != std::string::npos))
                    << said;
                break;
            case SunKind::SetsAndRises:
                // Both sides of the horizon must be reached, with the margin for refraction and
                // the limb on the low side.
                EXPECT_LT(low->sunAltitude, -1.0);
                EXPECT_GT(high->sunAltitude, 0.0);
                // Both times have to exist before their order can be checked in the next step.
                ASSERT_TRUE(sun.set.at && sun.rise.at);
                EXPECT_GT(SecondsBetween(sun.set.at->tt, sun.rise.at->tt), 0) << "it sets, then rises";
                EXPECT_EQ(said.find("polar"), std::string::npos) << said;
                break;
        }
        // Run for every kind, so the words must also be missing where they don't belong: "polar
        // day" appears for that kind alone, and "sets " only where there is a sunset.
        EXPECT_EQ(said.find("polar day") != std::string::npos, c.kind == SunKind::PolarDay) << said;
        EXPECT_EQ(said.find("sets ") != std::string::npos, c.kind == SunKind::SetsAndRises) << said;
    }
}

// A night carries the date of the noon it starts from and lasts until sunrise. In Tokyo 06:30 on
// 21 December still belongs to the 20th, while 07:30 belongs to the 21st. Stepping back a day must
// cross month and year ends: 03:00 on 1 March 2028 gives 29 February. Without a sunrise the cases
// differ: in polar night 11:30 is still the previous date's night, in polar day 03:00 already
// counts for the coming one.
TEST(CurrentNight, TheNightInProgressOrComingAtMomentsOfTheDay) {
    const struct {
        const char* what;
        ObservingSite site;
        const char* zone;  // empty: the site's local mean time
        CivilTime local;
        LocalDate night;
    } cases[] = {
        {"Tokyo, the evening", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2026, 12, 20, 21, 0, 0), {2026, 12, 20}},
        {"Tokyo, after midnight", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2026, 12, 21, 2, 30, 0), {2026, 12, 20}},
        {"Tokyo, before sunrise", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2026, 12, 21, 6, 30, 0), {2026, 12, 20}},
        {"Tokyo, after sunrise", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2026, 12, 21, 7, 30, 0), {2026, 12, 21}},
        {"Tokyo, the new year's small hours", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2027, 1, 1, 1, 0, 0),
         {2026, 12, 31}},
        {"Tokyo, the first of March", {35.68, 139.69}, "Asia/Tokyo", MakeCivilTime(2028, 3, 1, 3, 0, 0), {2028, 2, 29}},
        {"New York, after midnight", {40.71, -74.01}, "America/New_York", MakeCivilTime(2026, 12, 21, 0, 30, 0),
         {2026, 12, 20}},
        {"New York, noon", {40.71, -74.01}, "America/New_York", MakeCivilTime(2026, 12, 21, 12, 0, 0), {2026, 12, 21}},
        {"New York, the morning the clocks go forward", {40.71, -74.01}, "America/New_York",
         MakeCivilTime(2026, 3, 8, 4, 0, 0), {2026, 3, 7}},
        {"Sydney, summer's dawn", {-33.87, 151.21}, "Australia/Sydney", MakeCivilTime(2026, 12, 21, 5, 20, 0),
         {2026, 12, 20}},
        {"Sydney, a summer morning", {-33.87, 151.21}, "Australia/Sydney", MakeCivilTime(2026, 12, 21, 6, 30, 0),
         {2026, 12, 21}},
        {"Longyearbyen, polar night's late morning", Longyearbyen, "Arctic/Longyearbyen",
         MakeCivilTime(2026, 12, 21, 11, 30, 0), {2026, 12, 20}},
        {"Longyearbyen, polar day's small hours", Longyearbyen, "Arctic/Longyearbyen",
         MakeCivilTime(2026, 6, 21, 3, 0, 0), {2026, 6, 21}},
        {"McMurdo, polar night's morning", McMurdo, "Antarctica/McMurdo", MakeCivilTime(2026, 6, 21, 10, 0, 0),
         {2026, 6, 20}},
        {"Honolulu on mean time, after midnight", {21.31, -157.86}, "", MakeCivilTime(2026, 12, 21, 3, 0, 0),
         {2026, 12, 20}},
        {"Honolulu on mean time, the evening", {21.31, -157.86}, "", MakeCivilTime(2026, 12, 21, 19, 0, 0),
         {2026, 12, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Zone> own;
        // Tests the first character, so an empty name leaves the optional unset and the site's
        // mean time is used. For Honolulu that is 157.86 / 15, about 10.52 hours behind UT, making
        // 03:00 there about 13:31 UT.
        if (*c.zone) {
            const Result<Zone> named = NamedZone(c.zone);
            ASSERT_TRUE(named) << named.reason();
            own = *named;
        }
        const SiteZones zones = ZonesOfSite(c.site, own, Zone::FixedOffset(0));
        // The reading is converted with the same zone that then dates the night; a different one
        // would shift the moment against its noon and could give the neighbouring date.
        const Result<Instant> now = zones.noon.InstantOf(c.local);
        ASSERT_TRUE(now) << now.reason();
        const Result<LocalDate> date = CurrentNightDate(*now, c.site, zones.noon);
        ASSERT_TRUE(date) << date.reason();
        EXPECT_EQ(*date, c.night) << date->year << "-" << date->month << "-" << date->day;
        // As Mars Now and kestrane-cm ask for it, with no date of their own.
        const Result<NightRequest> request = NightRequestOf(NightChoice{c.site, {}, {}, {}, {}}, Settings{}, *now, zones);
        ASSERT_TRUE(request) << request.reason();
        // The route through the request must reach the same date as the direct call, or the
        // callers would show another night than the one tested above.
        EXPECT_EQ(request->date, c.night);
    }
}

}  // namespace
}  // namespace kestrane
