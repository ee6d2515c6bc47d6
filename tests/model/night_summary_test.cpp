// The night's summary as Mars Now and kestrane-cm --night word it: an
// ordinary night, polar day and night, a night that never gets dark, and
// Mars never rising or never setting, each in plain words.
#include <gtest/gtest.h>

#include "named_zone.h"
#include "night_summary.h"
#include "night_view.h"

namespace kestrane {
namespace {

// Checks the wording of a night against fixed strings. Summarized turns a Case into a
// NightRequest, has ViewNight compute the night and SummarizeNight word it, so those tests rest on
// the ephemeris as well as on the text: a shifted minute fails just as a changed word does. The
// noon test instead fills in a Night by hand, which fixes its times and absences without an
// ephemeris, and the last test walks the table of words kept for the kinds of event.
struct Case {
    const char* what;
    ObservingSite site;
    double utOffsetHours;  // the clock the times are shown on, positive west
    LocalDate date;
    const char* sun;
    const char* mars;
    const char* observable;
};

// The target string is just the name printed: whatever it says, the longitude asked for is 290
// with a reach of 30 degrees. A failed view is reported with EXPECT, since ASSERT cannot be used
// in a function that returns a value.
NightSummary Summarized(const Case& c, const std::optional<std::string>& target = std::nullopt) {
    const SiteZones zones = ZonesOfSite(c.site, std::nullopt, Zone::FixedOffset(c.utOffsetHours));
    NightRequest request;
    request.date = c.date;
    request.site = c.site;
    if (target) request.target = FeatureTarget{290, 30};
    const Result<NightView> view = ViewNight(request, zones);
    EXPECT_TRUE(view) << view.reason();
    return view ? SummarizeNight(view->night, zones.shown, target) : NightSummary{};
}

TEST(NightSummary, WordsEachKindOfNightCleanly) {
    // The latitudes pick the kind of night. At 55 N in June the Sun's lowest point is about 55 +
    // 23.4 - 90 = -11.6 degrees, so it passes -6 but not -12. At Tromso in December its noon
    // height is about 90 - 69.65 - 23.4 = -3, so it does not rise, yet civil dusk still has a
    // time. Tokyo's observable span opens over an hour after Mars rises, because Mars must first
    // reach 15 degrees.
    const Case cases[] = {
        {"Tokyo in December", {35.68, 139.69}, -9, {2026, 12, 22},
         "Sun: sets 16:31, civil dusk 17:00, nautical 17:32, astronomical 18:03; dawn 05:16, 05:47, 06:19, rises 06:47",
         "Mars: rises 21:45, transits 04:20 at 65.5\u00B0, sets 10:54",
         "Observable: 23:02\u201306:19 (C.M. 178\u00B0\u2013284\u00B0)"},
        {"Tromso at midsummer", {69.65, 18.96}, -1, {2026, 6, 21}, "Sun: up all night (polar day)",
         "Mars: rises 22:35, transits 09:14 at 39.1\u00B0, sets 19:53",
         "Mars is not observable this night (above 15\u00B0 with the Sun below -6\u00B0)."},
        {"Tromso at midwinter", {69.65, 18.96}, -1, {2026, 12, 22},
         "Sun: down all day (polar night); civil dusk 13:53, nautical dusk 15:38, astronomical dusk 16:56; "
         "astronomical dawn 06:29, nautical dawn 07:47, civil dawn 09:32",
         "Mars: rises 20:06, transits 04:22 at 31.5\u00B0, sets 12:41", "Observable: 23:14\u201309:29 (C.M. 298\u00B0\u201388\u00B0)"},
        {"a white night at 55 N", {55, 10}, -1, {2026, 6, 21},
         "Sun: sets 21:03, civil dusk 22:01; above -12\u00B0 all night; civil dawn 02:42, rises 03:40",
         "Mars: rises 01:50, transits 09:50 at 53.7\u00B0, sets 17:50",
         "Mars is not observable this night (above 15\u00B0 with the Sun below -6\u00B0)."},
        {"McMurdo, Mars never rising", {-77.85, 166.67}, -12, {2025, 3, 15},
         "Sun: sets 19:55, civil dusk 21:46; above -12\u00B0 all night; civil dawn 04:20, rises 06:11",
         "Mars: never rises; transits 20:45 at -13.0\u00B0",
         "Mars is not observable this night (above 15\u00B0 with the Sun below -6\u00B0)."},
        {"McMurdo, Mars never setting", {-77.85, 166.67}, -12, {2031, 5, 4},
         "Sun: down all day (polar night); civil dusk 15:15, nautical dusk 17:40, astronomical dusk 19:36; "
         "astronomical dawn 06:06, nautical dawn 08:02, civil dawn 10:32",
         "Mars: never sets; transits 00:50 at 27.7\u00B0", "Observable: 18:48\u201306:52 (C.M. 245\u00B0\u201362\u00B0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NightSummary s = Summarized(c);
        EXPECT_EQ(s.sun, c.sun);
        EXPECT_EQ(s.mars, c.mars);
        EXPECT_EQ(s.observable, c.observable);
        EXPECT_TRUE(s.windows.empty()) << "no target asked";
        EXPECT_EQ(NightSummaryLines(s), s.sun + "\n" + s.mars + "\n" + s.observable);
    }
}

TEST(NightSummary, NamesTheTargetTheSiteAndTheZone) {
    const Case tokyo{"Tokyo", {35.68, 139.69}, -9, {2026, 12, 22}, "", "", ""};
    const NightSummary s = Summarized(tokyo, "Syrtis Major");
    // The C.M. has reached just 284 degrees when the observable span ends at 06:19, six short of
    // 290, so that end is the best moment. The window opens at 290 - 30 = 260; the 24 degrees
    // between take about 1 h 40 min at 14.6 degrees an hour, hence 04:39.
    EXPECT_EQ(s.windows, "Syrtis Major well placed: 04:39\u201306:19, best 06:19 (Mars 54\u00B0)");
    EXPECT_EQ(s.heading, "The night of 2026-12-22 at 35.68\u00B0 N, 139.69\u00B0 E, local times in UTC+9:00");
    EXPECT_EQ(s.zone, "UTC+9:00");
    EXPECT_EQ(s.sunEvents.size(), 8u);
    EXPECT_EQ(s.marsEvents.size(), 3u);
    EXPECT_EQ(s.targetWindows.size(), 1u);
    EXPECT_EQ(LongitudeTargetName(290), "290.0\u00B0 W");
    // 359.96 rounds to 360.0 at one decimal, which has to wrap to 0.0.
    EXPECT_EQ(LongitudeTargetName(359.96), "0.0\u00B0 W");

    const Case never{"Tromso at midsummer", {69.65, 18.96}, -1, {2026, 6, 21}, "", "", ""};
    EXPECT_EQ(Summarized(never, "Syrtis Major").windows, "Syrtis Major is not well placed while Mars is observable.");

    const Result<Zone> santiago = NamedZone("America/Santiago");
    ASSERT_TRUE(santiago);
    NightRequest request;
    request.date = {2027, 1, 3};
    request.site = {-33.45, -70.67};
    // The site's own zone is given here, so the heading has its tz name and not the fixed offset
    // of 0 passed beside it.
    const SiteZones zones = ZonesOfSite(request.site, *santiago, Zone::FixedOffset(0));
    const Result<NightView> view = ViewNight(request, zones);
    ASSERT_TRUE(view) << view.reason();
    EXPECT_EQ(SummarizeNight(view->night, zones.shown, std::nullopt).heading,
              "The night of 2027-01-03 at 33.45\u00B0 S, 70.67\u00B0 W, local times in America/Santiago");
}

// An event cut off by the noons has its own words, never an empty slot.
TEST(NightSummary, AnEventOutsideTheNoonsIsSaid) {
    Night night;
    night.site = {35.68, 139.69};
    // 03:00 UT is noon on Tokyo's clock, but the summary below is worded in UTC, so an event h
    // hours after this noon reads 3 + h: at(5) is 08:00 and at(18.5) is 21:30.
    const Instant noon = *InstantFromUtc({2026, 12, 22, 3, 0, 0.0});
    night.begin = noon;
    const auto at = [&](double hours) { return NightEvent{InstantAfter(noon, hours * 3600), EventAbsence::None}; };
    night.sun = {at(4.5), at(5), at(5.5), at(6), at(17), at(17.5), at(18), at(18.5)};
    night.sun.set = {std::nullopt, EventAbsence::NotThisNight};
    night.mars = {{std::nullopt, EventAbsence::NotThisNight}, {std::nullopt, EventAbsence::NotThisNight}, at(20), std::nullopt};
    const NightSummary s = SummarizeNight(night, Zone::FixedOffset(0), std::nullopt);
    EXPECT_EQ(s.sun, "Sun: does not set between noon and noon, civil dusk 08:00, nautical dusk 08:30, astronomical dusk "
                     "09:00; astronomical dawn 20:00, nautical dawn 20:30, civil dawn 21:00, rises 21:30");
    EXPECT_EQ(s.mars, "Mars: does not rise between noon and noon, does not transit between noon and noon, sets 23:00");
}

TEST(NightEventWords, OneRowPerKindInTheKindsOrder) {
    for (int k = 0; k <= static_cast<int>(NightEventKind::MarsSet); ++k) {
        const auto kind = static_cast<NightEventKind>(k);
        // A row left out or out of order when a kind is added shows up here, because the row found
        // for a kind has to carry that same kind.
        EXPECT_EQ(WordsOf(kind).kind, kind);
        EXPECT_TRUE(AbsenceClause(kind, EventAbsence::None).empty());
        for (const EventAbsence absence : {EventAbsence::StaysAbove, EventAbsence::StaysBelow, EventAbsence::NotThisNight})
            EXPECT_FALSE(AbsenceClause(kind, absence).empty()) << WordsOf(kind).label;
    }
}

}  // namespace
}  // namespace kestrane
