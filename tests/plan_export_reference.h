#pragma once
// What the CSV and iCalendar files of a plan must hold, value by value, made
// apart from the exporter: UT by the C library from the instant's second,
// local time by the C library's own tz code (under a ZoneScope for the
// plan's zone), numbers by printf. Used by the model's tests of the files and
// by Mars Now's, which save them through the window.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plan_export.h"
#include "rfc4180.h"
#include "transit_plan.h"

namespace kestrane::plan_reference {

inline const std::vector<std::string> Header = {
    "target", "longitude", "transit_ut", "transit_local", "mars_altitude", "sun_altitude", "observable_at_transit",
    "window_from_ut", "window_to_ut", "best_ut", "best_local", "best_altitude", "best_distance", "local_zone",
    "window_from_local", "window_to_local", "site", "site_latitude", "site_longitude"};

inline std::time_t UnixSecond(const Instant& t) {
    const UtcReading r = UtcToSecond(t);
    std::tm tm{};
    tm.tm_year = r.year - 1900, tm.tm_mon = r.month - 1, tm.tm_mday = r.day;
    tm.tm_hour = r.hour, tm.tm_min = r.minute, tm.tm_sec = static_cast<int>(r.second);
    return timegm(&tm);
}

inline std::string Text(const std::tm& tm, const char* format = "%Y-%m-%d %H:%M:%S") {
    char text[64];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

inline std::tm UtOf(const Instant& t) {
    const std::time_t s = UnixSecond(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return tm;
}

// On the clock TZ names.
inline std::tm LocalOf(const Instant& t) {
    const std::time_t s = UnixSecond(t);
    std::tm tm{};
    localtime_r(&s, &tm);
    return tm;
}

inline std::string Ut(const Instant& t) { return Text(UtOf(t)); }
inline std::string Local(const Instant& t) { return Text(LocalOf(t)); }

inline std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// An offset east of UT as the files name it: "UTC+5:45".
inline std::string OffsetName(long secondsEast) {
    const long minutes = std::labs(secondsEast) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%ld:%02ld", secondsEast < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// The zone's tz name, or for a zone without one the offset then.
inline std::string ZoneNameAt(const std::string& tzName, const Instant& t) {
    return tzName.empty() ? OffsetName(LocalOf(t).tm_gmtoff) : tzName;
}

// A "YYYY-MM-DD HH:MM:SS" reading as seconds, to subtract one from another.
inline std::optional<std::time_t> ReadingSeconds(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (!end || *end) return std::nullopt;
    return timegm(&tm);
}

inline std::string TargetOf(const PlanExportContext& context) {
    return context.targetName.empty() ? Fixed(context.request.westLongitude, 1) + "\u00B0 W" : context.targetName;
}

// The record a transit, or one of its windows, must give.
inline std::vector<std::string> ExpectedRecord(const PlanExportContext& context, const std::string& tzName,
                                               const PlannedTransit& row, const FeatureWindow* w) {
    const std::string none;
    const auto& site = context.request.site;
    return {TargetOf(context),
            Fixed(context.request.westLongitude, 6),
            Ut(row.instant),
            Local(row.instant),
            row.sky ? Fixed(row.sky->mars, 3) : none,
            row.sky ? Fixed(row.sky->sun, 3) : none,
            row.sky ? (row.observable ? "yes" : "no") : none,
            w ? Ut(w->from) : none,
            w ? Ut(w->to) : none,
            w ? Ut(w->best) : none,
            w ? Local(w->best) : none,
            w && w->bestAltitude ? Fixed(*w->bestAltitude, 3) : none,
            w ? Fixed(w->bestDistance, 3) : none,
            ZoneNameAt(tzName, w ? w->best : row.instant),
            w ? Local(w->from) : none,
            w ? Local(w->to) : none,
            context.siteName,
            site ? Fixed(site->latitude, 4) : none,
            site ? Fixed(site->eastLongitude, 4) : none};
}

// Every record of the CSV against the plan, column by column.
inline void ExpectRecordsOfPlan(const TransitPlan& plan, const PlanExportContext& context, const std::string& tzName,
                                const std::string& csv) {
    const std::optional<CsvRecords> records = ReadRfc4180(csv);
    ASSERT_TRUE(records) << "not RFC 4180";
    std::vector<std::vector<std::string>> expected;
    for (const PlannedTransit& row : plan.transits) {
        if (context.onlyObservable && row.windows.empty()) continue;
        if (row.windows.empty()) expected.push_back(ExpectedRecord(context, tzName, row, nullptr));
        for (const FeatureWindow& w : row.windows) expected.push_back(ExpectedRecord(context, tzName, row, &w));
    }
    ASSERT_EQ(records->size(), expected.size() + 1);
    EXPECT_EQ((*records)[0], Header);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string>& record = (*records)[i + 1];
        ASSERT_EQ(record.size(), Header.size()) << "record " << i + 1;
        for (std::size_t column = 0; column < Header.size(); ++column)
            EXPECT_EQ(record[column], expected[i][column]) << "record " << i + 1 << ", " << Header[column];
    }
}

struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Calendar = std::unique_ptr<icalcomponent, CalendarDeleter>;

inline std::vector<icalcomponent*> EventsOf(icalcomponent* calendar) {
    std::vector<icalcomponent*> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back(e);
    return events;
}

inline std::vector<const FeatureWindow*> WindowsOf(const TransitPlan& plan) {
    std::vector<const FeatureWindow*> windows;
    for (const PlannedTransit& row : plan.transits)
        for (const FeatureWindow& w : row.windows) windows.push_back(&w);
    return windows;
}

// The time of a property, which must be there and in UTC.
inline std::optional<std::time_t> UtcTimeOf(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    if (!p) return std::nullopt;
    const icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
    if (!icaltime_is_utc(t) || t.is_date) return std::nullopt;
    return icaltime_as_timet(t);
}

// A text property as the calendar reads it, its escapes undone.
inline std::string Property(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    const char* text = p ? icalvalue_get_text(icalproperty_get_value(p)) : nullptr;
    return text ? text : "";
}

inline std::string ExpectedSummary(const PlanExportContext& context, const std::string& tzName, const FeatureWindow& w) {
    const bool crossing = UnixSecond(w.transit) == UnixSecond(w.best);
    std::string summary = TargetOf(context) + " " +
                          (crossing ? "on the C.M." : Fixed(w.bestDistance, 0) + "\u00B0 from the C.M.") + " " +
                          Text(LocalOf(w.best), "%H:%M") + " " + ZoneNameAt(tzName, w.best) + " (" +
                          Text(UtOf(w.best), "%H:%M") + " UT)";
    if (w.bestAltitude) summary += ", Mars " + Fixed(*w.bestAltitude, 0) + "\u00B0 high";
    return summary;
}

inline std::string SiteWords(const ObservingSite& site) {
    return Fixed(std::fabs(site.latitude), 2) + (site.latitude < 0 ? "\u00B0 S " : "\u00B0 N ") +
           Fixed(std::fabs(site.eastLongitude), 2) + (site.eastLongitude < 0 ? "\u00B0 W" : "\u00B0 E");
}

// Every event of the calendar against its window: its times, title,
// identifier, description and place.
inline void ExpectEventsOfPlan(const TransitPlan& plan, const PlanExportContext& context, const std::string& tzName,
                               const Instant& stamp, const std::string& ics) {
    const Calendar calendar(icalparser_parse_string(ics.c_str()));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    const std::vector<icalcomponent*> events = EventsOf(calendar.get());
    const std::vector<const FeatureWindow*> windows = WindowsOf(plan);
    ASSERT_EQ(events.size(), windows.size());
    std::set<std::string> uids;
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        icalcomponent* e = events[i];
        const FeatureWindow& w = *windows[i];
        EXPECT_EQ(UtcTimeOf(e, ICAL_DTSTART_PROPERTY), UnixSecond(w.from));
        EXPECT_EQ(UtcTimeOf(e, ICAL_DTEND_PROPERTY), UnixSecond(w.to));
        EXPECT_EQ(icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY), nullptr) << "DTEND says it";
        EXPECT_EQ(UtcTimeOf(e, ICAL_DTSTAMP_PROPERTY), UnixSecond(stamp));
        EXPECT_EQ(Property(e, ICAL_SUMMARY_PROPERTY), ExpectedSummary(context, tzName, w));
        icalproperty* transp = icalcomponent_get_first_property(e, ICAL_TRANSP_PROPERTY);
        EXPECT_TRUE(transp && icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT);

        // Named by its crossing's UTC minute, whatever the zone.
        const std::string uid = Property(e, ICAL_UID_PROPERTY);
        EXPECT_EQ(uid.substr(0, 15), Text(UtOf(w.transit), "%Y%m%dT%H%MZ-")) << uid;
        EXPECT_EQ(uid.size(), 15u + 16 + 9) << uid;
        EXPECT_TRUE(uid.ends_with("@kestrane")) << uid;
        uids.insert(uid);

        const std::string description = Property(e, ICAL_DESCRIPTION_PROPERTY);
        EXPECT_EQ(description.rfind(TargetOf(context) + " (", 0), 0u) << description;
        for (const std::string& said :
             {"From " + Local(w.from) + " to " + Local(w.to) + " " + ZoneNameAt(tzName, w.from) + " (" + Ut(w.from) +
                  " to " + Ut(w.to) + " UT)",
              "Crosses the central meridian at " + Ut(w.transit) + " UT.",
              "Best at " + Ut(w.best) + " UT (" + Local(w.best) + " " + ZoneNameAt(tzName, w.best) + "), " +
                  Fixed(w.bestDistance, 1) + "\u00B0 from the central meridian"})
            EXPECT_NE(description.find(said), std::string::npos) << said << "\nin: " << description;

        icalproperty* geo = icalcomponent_get_first_property(e, ICAL_GEO_PROPERTY);
        if (const auto& site = context.request.site) {
            ASSERT_NE(geo, nullptr);
            const icalgeotype g = icalproperty_get_geo(geo);
            EXPECT_NEAR(g.lat, site->latitude, 1e-6);
            EXPECT_NEAR(g.lon, site->eastLongitude, 1e-6);
            EXPECT_NE(description.find(", at " + SiteWords(*site) + "."), std::string::npos) << description;
        } else {
            EXPECT_EQ(geo, nullptr);
        }
    }
    EXPECT_EQ(uids.size(), events.size()) << "one identifier per window";
}

}  // namespace kestrane::plan_reference
