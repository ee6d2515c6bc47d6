// The CSV and iCalendar files of a plan read back value by value against the
// plan they came from. The expected readings are made apart from the
// exporter: UT by the C library from the instant's second, local time by the
// C library's own tz code in the plan's zone, numbers by printf.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

#include "core/zone_scope.h"
#include "mars_features.h"
#include "named_zone.h"
#include "plan_export.h"
#include "rfc4180.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

const std::vector<std::string> Header = {
    "target", "longitude", "transit_ut", "transit_local", "mars_altitude", "sun_altitude", "observable_at_transit",
    "window_from_ut", "window_to_ut", "best_ut", "best_local", "best_altitude", "best_distance", "local_zone",
    "window_from_local", "window_to_local", "site", "site_latitude", "site_longitude"};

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

std::time_t UnixSecond(const Instant& t) {
    const UtcReading r = UtcToSecond(t);
    std::tm tm{};
    tm.tm_year = r.year - 1900, tm.tm_mon = r.month - 1, tm.tm_mday = r.day;
    tm.tm_hour = r.hour, tm.tm_min = r.minute, tm.tm_sec = static_cast<int>(r.second);
    return timegm(&tm);
}

std::string Text(const std::tm& tm, const char* format = "%Y-%m-%d %H:%M:%S") {
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

std::tm UtOf(const Instant& t) {
    const std::time_t s = UnixSecond(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return tm;
}

// On the clock TZ names (a ZoneScope must be in force).
std::tm LocalOf(const Instant& t) {
    const std::time_t s = UnixSecond(t);
    std::tm tm{};
    localtime_r(&s, &tm);
    return tm;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "UTC+5:45" for a clock 5 h 45 min ahead of UT.
std::string OffsetName(long secondsEast) {
    char text[32];
    const long minutes = std::labs(secondsEast) / 60;
    std::snprintf(text, sizeof text, "UTC%c%ld:%02ld", secondsEast < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::string ZoneNameAt(const PlanCase& c, const Instant& t) {
    return *c.zone ? std::string(c.zone) : OffsetName(LocalOf(t).tm_gmtoff);
}

PlanExportContext ContextOf(const PlanCase& c, const TransitPlanRequest& request) {
    return {request, c.target, false, c.siteName};
}

// The record a transit, or one of its windows, must give.
std::vector<std::string> ExpectedRecord(const PlanCase& c, const PlanExportContext& context, const PlannedTransit& row,
                                        const FeatureWindow* w) {
    const std::string none;
    const auto ut = [](const Instant& t) { return Text(UtOf(t)); };
    const auto local = [](const Instant& t) { return Text(LocalOf(t)); };
    return {context.targetName.empty() ? Fixed(context.request.westLongitude, 1) + "\u00B0 W" : context.targetName,
            Fixed(context.request.westLongitude, 6),
            ut(row.instant),
            local(row.instant),
            row.sky ? Fixed(row.sky->mars, 3) : none,
            row.sky ? Fixed(row.sky->sun, 3) : none,
            row.sky ? (row.observable ? "yes" : "no") : none,
            w ? ut(w->from) : none,
            w ? ut(w->to) : none,
            w ? ut(w->best) : none,
            w ? local(w->best) : none,
            w && w->bestAltitude ? Fixed(*w->bestAltitude, 3) : none,
            w ? Fixed(w->bestDistance, 3) : none,
            ZoneNameAt(c, w ? w->best : row.instant),
            w ? local(w->from) : none,
            w ? local(w->to) : none,
            context.siteName,
            c.site ? Fixed(c.site->latitude, 4) : none,
            c.site ? Fixed(c.site->eastLongitude, 4) : none};
}

void ExpectRecordsOfPlan(const PlanCase& c, const TransitPlan& plan, const PlanExportContext& context,
                         const CsvRecords& records) {
    std::vector<std::vector<std::string>> expected;
    for (const PlannedTransit& row : plan.transits) {
        if (context.onlyObservable && row.windows.empty()) continue;
        if (row.windows.empty()) expected.push_back(ExpectedRecord(c, context, row, nullptr));
        for (const FeatureWindow& w : row.windows) expected.push_back(ExpectedRecord(c, context, row, &w));
    }
    ASSERT_EQ(records.size(), expected.size() + 1);
    EXPECT_EQ(records[0], Header);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string>& record = records[i + 1];
        ASSERT_EQ(record.size(), Header.size()) << "record " << i + 1;
        for (std::size_t column = 0; column < Header.size(); ++column)
            EXPECT_EQ(record[column], expected[i][column]) << "record " << i + 1 << ", " << Header[column];
    }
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
        const auto records = ReadRfc4180(PlanCsv(*plan, context));
        ASSERT_TRUE(records) << "not RFC 4180";
        ExpectRecordsOfPlan(c, *plan, context, *records);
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
        const auto records = ReadRfc4180(PlanCsv(*plan, context));
        ASSERT_TRUE(records);
        ExpectRecordsOfPlan(paris, *plan, context, *records);
        ASSERT_GE(records->size(), 2u);
        EXPECT_EQ((*records)[1][0], "160.3\u00B0 W");
    }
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

struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Calendar = std::unique_ptr<icalcomponent, CalendarDeleter>;

std::vector<icalcomponent*> EventsOf(icalcomponent* calendar) {
    std::vector<icalcomponent*> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back(e);
    return events;
}

std::vector<const FeatureWindow*> WindowsOf(const TransitPlan& plan) {
    std::vector<const FeatureWindow*> windows;
    for (const PlannedTransit& row : plan.transits)
        for (const FeatureWindow& w : row.windows) windows.push_back(&w);
    return windows;
}

// The time of a property, which must be there and in UTC.
std::optional<std::time_t> UtcTimeOf(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    if (!p) return std::nullopt;
    const icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
    if (!icaltime_is_utc(t) || t.is_date) return std::nullopt;
    return icaltime_as_timet(t);
}

// A text property as the calendar reads it, its escapes undone.
std::string Property(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    const char* text = p ? icalvalue_get_text(icalproperty_get_value(p)) : nullptr;
    return text ? text : "";
}

std::string ExpectedSummary(const PlanCase& c, const FeatureWindow& w) {
    const bool crossing = UnixSecond(w.transit) == UnixSecond(w.best);
    std::string summary = std::string(c.target) + " " + (crossing ? "on the C.M." : Fixed(w.bestDistance, 0) + "\u00B0 from the C.M.") +
                          " " + Text(LocalOf(w.best), "%H:%M") + " " + ZoneNameAt(c, w.best) + " (" +
                          Text(UtOf(w.best), "%H:%M") + " UT)";
    if (w.bestAltitude) summary += ", Mars " + Fixed(*w.bestAltitude, 0) + "\u00B0 high";
    return summary;
}

std::string SiteWords(const ObservingSite& site) {
    return Fixed(std::fabs(site.latitude), 2) + (site.latitude < 0 ? "\u00B0 S " : "\u00B0 N ") +
           Fixed(std::fabs(site.eastLongitude), 2) + (site.eastLongitude < 0 ? "\u00B0 W" : "\u00B0 E");
}

TEST(PlanICalendarValues, EveryEventIsItsWindow) {
    const Instant stamp = *InstantFromUtc({2027, 2, 14, 21, 7, 33.0});
    int bestAtAnEnd = 0;  // titles that say how far from the C.M.
    for (const PlanCase& c : Cases) {
        SCOPED_TRACE(c.label);
        const TransitPlanRequest request = RequestOf(c);
        const auto plan = PlanTransits(request, ZoneOfCase(c));
        ASSERT_TRUE(plan.ok()) << plan.reason();
        const auto ics = PlanICalendar(*plan, ContextOf(c, request), stamp);
        ASSERT_TRUE(ics.ok()) << ics.reason();
        const Calendar calendar(icalparser_parse_string(ics->c_str()));
        ASSERT_TRUE(calendar);
        EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
        const ZoneScope clock(c.libcTz);
        const std::vector<icalcomponent*> events = EventsOf(calendar.get());
        const std::vector<const FeatureWindow*> windows = WindowsOf(*plan);
        ASSERT_FALSE(windows.empty());
        ASSERT_EQ(events.size(), windows.size());
        std::set<long> offsets;
        std::set<std::string> uids;
        for (std::size_t i = 0; i < events.size(); ++i) {
            SCOPED_TRACE("event " + std::to_string(i + 1));
            icalcomponent* e = events[i];
            const FeatureWindow& w = *windows[i];
            EXPECT_EQ(UtcTimeOf(e, ICAL_DTSTART_PROPERTY), UnixSecond(w.from));
            EXPECT_EQ(UtcTimeOf(e, ICAL_DTEND_PROPERTY), UnixSecond(w.to));
            EXPECT_EQ(icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY), nullptr) << "DTEND says it";
            EXPECT_EQ(UtcTimeOf(e, ICAL_DTSTAMP_PROPERTY), UnixSecond(stamp));
            EXPECT_EQ(Property(e, ICAL_SUMMARY_PROPERTY), ExpectedSummary(c, w));
            bestAtAnEnd += UnixSecond(w.transit) != UnixSecond(w.best);
            icalproperty* transp = icalcomponent_get_first_property(e, ICAL_TRANSP_PROPERTY);
            EXPECT_TRUE(transp && icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT);
            offsets.insert(LocalOf(w.best).tm_gmtoff);

            // Named by its crossing's UTC minute, whatever the zone.
            const std::string uid = Property(e, ICAL_UID_PROPERTY);
            EXPECT_EQ(uid.substr(0, 15), Text(UtOf(w.transit), "%Y%m%dT%H%MZ-")) << uid;
            EXPECT_EQ(uid.size(), 15u + 16 + 9) << uid;
            EXPECT_TRUE(uid.ends_with("@kestrane")) << uid;
            uids.insert(uid);

            const std::string description = Property(e, ICAL_DESCRIPTION_PROPERTY);
            EXPECT_EQ(description.rfind(std::string(c.target) + " (", 0), 0u) << description;
            const auto local = [](const Instant& t) { return Text(LocalOf(t)); };
            const auto ut = [](const Instant& t) { return Text(UtOf(t)); };
            for (const std::string& said :
                 {"From " + local(w.from) + " to " + local(w.to) + " " + ZoneNameAt(c, w.from) + " (" + ut(w.from) +
                      " to " + ut(w.to) + " UT)",
                  "Crosses the central meridian at " + ut(w.transit) + " UT.",
                  "Best at " + ut(w.best) + " UT (" + local(w.best) + " " + ZoneNameAt(c, w.best) + "), " +
                      Fixed(w.bestDistance, 1) + "\u00B0 from the central meridian"})
                EXPECT_NE(description.find(said), std::string::npos) << said << "\nin: " << description;

            icalproperty* geo = icalcomponent_get_first_property(e, ICAL_GEO_PROPERTY);
            if (c.site) {
                ASSERT_NE(geo, nullptr);
                const icalgeotype g = icalproperty_get_geo(geo);
                EXPECT_NEAR(g.lat, c.site->latitude, 1e-6);
                EXPECT_NEAR(g.lon, c.site->eastLongitude, 1e-6);
                EXPECT_NE(description.find(", at " + SiteWords(*c.site) + "."), std::string::npos) << description;
            } else {
                EXPECT_EQ(geo, nullptr);
            }
        }
        EXPECT_EQ(uids.size(), events.size()) << "one identifier per window";
        EXPECT_EQ(offsets.size(), c.crossesChange ? 2u : 1u);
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
