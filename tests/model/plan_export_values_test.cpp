// The CSV and iCalendar files of a plan read back value by value against the
// plan they came from, at sites east, west and south of Greenwich, over a
// change of the clocks.
#include <gtest/gtest.h>

#include "core/zone_scope.h"
#include "mars_features.h"
#include "named_zone.h"
#include "plan_export_reference.h"

namespace kestrane {
namespace {

using namespace plan_reference;

// A plan made in a zone the C library knows by the same name (or POSIX rule).
struct PlanCase {
    const char* label;
    const char* zone;     // the tz name for the plan; empty for a fixed offset
    const char* libcTz;   // the same clock for the C library
    double fixedHours;    // with no tz name: the program's hours, positive west
    std::optional<ObservingSite> site;
    const char* siteName;
    const char* target;   // a feature whose windows fall in the site's nights then
    CivilTime from;
    int days;
    double minimumAltitude;
    bool crossesChange;   // the plan runs over a change of the clocks
};

const PlanCase Cases[] = {
    // Summer time starts on 28 March: 02:00 becomes 03:00.
    {"Paris in spring", "Europe/Paris", "Europe/Paris", 0, ObservingSite{48.85, 2.35}, "Paris, Observatoire",
     "Mare Sirenum", MakeCivilTime(2027, 3, 24, 12, 0, 0), 9, 15, true},
    // West of Greenwich: a negative longitude; the clocks go forward on 14 March.
    {"New York in spring", "America/New_York", "America/New_York", 0, ObservingSite{40.71, -74.01}, "Brooklyn roof",
     "Sinus Meridiani", MakeCivilTime(2027, 3, 10, 12, 0, 0), 8, 20, true},
    // South of the equator, where summer time ends on 4 April: 03:00 becomes 02:00 again.
    {"Sydney in autumn", "Australia/Sydney", "Australia/Sydney", 0, ObservingSite{-33.87, 151.21}, "Sydney Observatory",
     "Syrtis Major", MakeCivilTime(2027, 3, 31, 12, 0, 0), 8, 15, true},
    // No site: windows by the C.M. alone, no altitudes.
    {"no site, Paris clock", "Europe/Paris", "Europe/Paris", 0, std::nullopt, "", "Mare Sirenum",
     MakeCivilTime(2027, 3, 25, 12, 0, 0), 6, 15, true},
    // An offset with minutes and no name.
    {"Kathmandu offset", "", "<+0545>-5:45", -5.75, ObservingSite{27.70, 85.32}, "Nagarkot",
     "Syrtis Major", MakeCivilTime(2027, 3, 1, 12, 0, 0), 4, 15, false},
};

Zone ZoneOfCase(const PlanCase& c) { return *c.zone ? *NamedZone(c.zone) : Zone::FixedOffset(c.fixedHours); }

TransitPlanRequest RequestOf(const PlanCase& c) {
    TransitPlanRequest request;
    request.from = c.from;
    request.westLongitude = FindFeature(c.target)->westLongitude;
    request.days = c.days;
    request.site = c.site;
    request.minimumAltitude = c.minimumAltitude;
    request.withinDegrees = 40;
    return request;
}

PlanExportContext ContextOf(const PlanCase& c, const TransitPlanRequest& request) {
    return {request, c.target, false, c.siteName};
}

// The offsets east of UT the plan's moments are read at, to show it runs
// over a change of the clocks.
std::set<long> OffsetsOf(const TransitPlan& plan) {
    std::set<long> offsets;
    for (const PlannedTransit& row : plan.transits) {
        offsets.insert(LocalOf(row.instant).tm_gmtoff);
        for (const FeatureWindow& w : row.windows)
            for (const Instant& t : {w.from, w.to, w.best}) offsets.insert(LocalOf(t).tm_gmtoff);
    }
    return offsets;
}

TEST(PlanCsvValues, EveryColumnOfEveryRecordIsThePlans) {
    for (const PlanCase& c : Cases) {
        SCOPED_TRACE(c.label);
        const TransitPlanRequest request = RequestOf(c);
        const auto plan = PlanTransits(request, ZoneOfCase(c));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        ASSERT_FALSE(plan->transits.empty());
        const ZoneScope clock(c.libcTz);
        EXPECT_EQ(OffsetsOf(*plan).size(), c.crossesChange ? 2u : 1u);
        const PlanExportContext context = ContextOf(c, request);
        ExpectRecordsOfPlan(*plan, context, c.zone, PlanCsv(*plan, context));
    }
}

// A transit without a window keeps its record, its window's columns empty,
// unless only the observable ones are asked for; a bare longitude is named
// by its degrees.
TEST(PlanCsvValues, TransitsWithoutAWindowAndABareLongitude) {
    const PlanCase& paris = Cases[0];
    TransitPlanRequest request = RequestOf(paris);
    request.minimumAltitude = 57;  // Mars too low by the last night
    request.westLongitude = 160.3;
    const auto plan = PlanTransits(request, ZoneOfCase(paris));
    ASSERT_TRUE(plan.ok()) << plan.reason();
    std::size_t without = 0, windows = 0;
    for (const PlannedTransit& row : plan->transits) without += row.windows.empty(), windows += row.windows.size();
    ASSERT_GT(without, 0u);
    ASSERT_GT(windows, 0u);
    const ZoneScope clock(paris.libcTz);
    for (const bool onlyObservable : {false, true}) {
        SCOPED_TRACE(onlyObservable ? "only observable" : "every transit");
        PlanExportContext context = ContextOf(paris, request);
        context.targetName.clear();
        context.onlyObservable = onlyObservable;
        const std::string csv = PlanCsv(*plan, context);
        ExpectRecordsOfPlan(*plan, context, paris.zone, csv);
        const auto records = ReadRfc4180(csv);
        ASSERT_TRUE(records && records->size() >= 2u);
        EXPECT_EQ((*records)[1][0], "160.3\u00B0 W");
    }
}

// The settings' own zone row has no tz name: each record names the offset
// its best moment (or its transit) is read at, which changes with summer
// time, and the calendar's titles do the same.
TEST(PlanExportValues, AZoneRowNamesTheOffsetInForceAtEachMoment) {
    ZoneChoice eastern;
    eastern.row = 5;  // EST, with the US summer time
    const PlanCase& newYork = Cases[1];
    const TransitPlanRequest request = RequestOf(newYork);
    const auto plan = PlanTransits(request, Zone::Row(eastern));
    ASSERT_TRUE(plan.ok()) << plan.reason();
    const auto records = ReadRfc4180(PlanCsv(*plan, ContextOf(newYork, request)));
    ASSERT_TRUE(records && records->size() > 1);
    std::set<std::string> named;
    for (std::size_t i = 1; i < records->size(); ++i) {
        const std::vector<std::string>& r = (*records)[i];
        ASSERT_EQ(r.size(), Header.size());
        const bool window = !r[9].empty();
        const auto ut = ReadingSeconds(r[window ? 9 : 2]), local = ReadingSeconds(r[window ? 10 : 3]);
        ASSERT_TRUE(ut && local) << r[2];
        EXPECT_EQ(r[13], OffsetName(static_cast<long>(*local - *ut))) << "record " << i;
        named.insert(r[13]);
    }
    EXPECT_EQ(named, (std::set<std::string>{"UTC-5:00", "UTC-4:00"}));

    const auto ics = PlanICalendar(*plan, ContextOf(newYork, request), plan->start);
    ASSERT_TRUE(ics.ok());
    const Calendar calendar(icalparser_parse_string(ics->c_str()));
    ASSERT_TRUE(calendar);
    std::set<std::string> titled;
    for (icalcomponent* e : EventsOf(calendar.get())) {
        // "... 21:35 UTC-5:00 (02:35 UT), ...": the two clocks the offset apart.
        const std::string title = Property(e, ICAL_SUMMARY_PROPERTY);
        const std::size_t zoneAt = title.find(" UTC"), utAt = title.find(" (", zoneAt);
        ASSERT_TRUE(zoneAt != std::string::npos && zoneAt >= 5 && utAt != std::string::npos) << title;
        const std::string zone = title.substr(zoneAt + 1, utAt - zoneAt - 1);
        const auto minutesOf = [&](std::size_t at) {
            return std::stoi(title.substr(at, 2)) * 60 + std::stoi(title.substr(at + 3, 2));
        };
        const int minutesEast = (minutesOf(zoneAt - 5) - minutesOf(utAt + 2) + 36 * 60) % (24 * 60) - 12 * 60;
        EXPECT_EQ(zone, OffsetName(minutesEast * 60L)) << title;
        titled.insert(zone);
    }
    EXPECT_EQ(titled, (std::set<std::string>{"UTC-5:00", "UTC-4:00"}));
}

// Each character that needs care, on its own, in the site's name and in the
// target's, comes back exactly and leaves the other fields in their places.
TEST(PlanCsvValues, EachSpecialCharacterRoundTrips) {
    const PlanCase& paris = Cases[0];
    TransitPlanRequest request = RequestOf(paris);
    request.days = 2;
    const auto plan = PlanTransits(request, ZoneOfCase(paris));
    ASSERT_TRUE(plan.ok()) << plan.reason();
    std::size_t rows = 0;
    for (const PlannedTransit& row : plan->transits) rows += std::max<std::size_t>(1, row.windows.size());
    const std::string names[] = {"Mare \"Acidalium\"", "\"", "Pic, north", ",", "Line\rend", "Line\nend", "\r\n",
                                 " leading", "trailing ", " ", "Pic du Midi \u2013 Bagn\u00E8res", "plain"};
    for (const std::string& name : names) {
        for (const bool asSite : {true, false}) {
            SCOPED_TRACE((asSite ? "site " : "target ") + testing::PrintToString(name));
            PlanExportContext context = ContextOf(paris, request);
            (asSite ? context.siteName : context.targetName) = name;
            const std::string csv = PlanCsv(*plan, context);
            const auto records = ReadRfc4180(csv);
            ASSERT_TRUE(records) << "not RFC 4180: " << testing::PrintToString(csv.substr(0, 400));
            ASSERT_EQ(records->size(), rows + 1);
            for (std::size_t i = 1; i < records->size(); ++i) {
                const std::vector<std::string>& record = (*records)[i];
                ASSERT_EQ(record.size(), Header.size());
                EXPECT_EQ(record[asSite ? 16 : 0], name);
                EXPECT_EQ(record[asSite ? 0 : 16], asSite ? paris.target : paris.siteName);
                EXPECT_EQ(record[17], "48.8500");
                EXPECT_EQ(record[18], "2.3500");
            }
        }
    }
}

TEST(PlanICalendarValues, EveryEventIsItsWindow) {
    const Instant stamp = *InstantFromUtc({2027, 2, 14, 21, 7, 33.0});
    int bestAtAnEnd = 0;  // titles that say how far from the C.M.
    for (const PlanCase& c : Cases) {
        SCOPED_TRACE(c.label);
        const TransitPlanRequest request = RequestOf(c);
        const auto plan = PlanTransits(request, ZoneOfCase(c));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        const PlanExportContext context = ContextOf(c, request);
        const auto ics = PlanICalendar(*plan, context, stamp);
        ASSERT_TRUE(ics.ok()) << ics.reason();
        const ZoneScope clock(c.libcTz);
        ExpectEventsOfPlan(*plan, context, c.zone, stamp, *ics);
        std::set<long> offsets;
        for (const FeatureWindow* w : WindowsOf(*plan)) {
            offsets.insert(LocalOf(w->best).tm_gmtoff);
            bestAtAnEnd += UnixSecond(w->transit) != UnixSecond(w->best);
        }
        EXPECT_EQ(offsets.size(), c.crossesChange ? 2u : 1u) << "the titles' times on both clocks";
    }
    EXPECT_GT(bestAtAnEnd, 0);
}

// The identifiers come from the window in UT: the same plan read on
// another clock updates the same events.
TEST(PlanICalendarValues, UidsDoNotDependOnTheZoneShown) {
    const PlanCase& paris = Cases[0];
    const TransitPlanRequest request = RequestOf(paris);
    const Instant stamp = *InstantFromUtc({2027, 2, 14, 21, 7, 33.0});
    std::vector<std::set<std::string>> uidsByZone;
    for (const Zone& zone : {*NamedZone("Europe/Paris"), Zone::FixedOffset(0), *NamedZone("Asia/Tokyo")}) {
        TransitPlanRequest onThatClock = request;
        onThatClock.from = zone.LocalOf(*NamedZone("Europe/Paris")->InstantOf(request.from)).clock;
        const auto plan = PlanTransits(onThatClock, zone);
        ASSERT_TRUE(plan.ok()) << plan.reason();
        const auto ics = PlanICalendar(*plan, ContextOf(paris, onThatClock), stamp);
        ASSERT_TRUE(ics.ok());
        const Calendar calendar(icalparser_parse_string(ics->c_str()));
        ASSERT_TRUE(calendar);
        std::set<std::string> uids;
        for (icalcomponent* e : EventsOf(calendar.get())) uids.insert(Property(e, ICAL_UID_PROPERTY));
        uidsByZone.push_back(uids);
    }
    EXPECT_FALSE(uidsByZone[0].empty());
    EXPECT_EQ(uidsByZone[1], uidsByZone[0]);
    EXPECT_EQ(uidsByZone[2], uidsByZone[0]);
}

}  // namespace
}  // namespace kestrane
