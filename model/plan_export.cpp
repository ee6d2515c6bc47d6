#include "plan_export.h"

#include <libical/ical.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "csv_records.h"

namespace kestrane {
namespace {

// A point for the decimals whatever the locale: the desktop runs under the
// user's, where printf would write a comma into the CSV.
std::string Number(double value, int decimals) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return done.ec == std::errc() ? std::string(text, done.ptr) : std::string();
}

std::string TargetText(const PlanExportContext& c) {
    return c.targetName.empty() ? Number(c.request.westLongitude, 1) + "\u00B0 W" : c.targetName;
}

std::string UtText(const Instant& instant) { return FormatReading(UtcToSecond(instant)); }

std::string ZoneText(const TransitPlan& plan, const Instant& at) { return ZoneTextAt(plan.zone, at); }

}  // namespace

bool HasCalendarEvents(const TransitPlan& plan) {
    return std::any_of(plan.transits.begin(), plan.transits.end(), HasObservableWindow);
}

bool HasCsvRecords(const TransitPlan& plan, const PlanExportContext& context) {
    return !plan.transits.empty() && (!context.onlyObservable || HasCalendarEvents(plan));
}

std::string PlanCsv(const TransitPlan& plan, const PlanExportContext& context) {
    std::string csv = CsvRecord({"target", "longitude", "transit_ut", "transit_local", "mars_altitude", "sun_altitude",
                                 "observable_at_transit", "window_from_ut", "window_to_ut", "best_ut", "best_local",
                                 "best_altitude", "best_distance", "local_zone", "window_from_local",
                                 "window_to_local", "site", "site_latitude", "site_longitude"});
    const std::string target = TargetText(context), longitude = Number(context.request.westLongitude, 6);
    const auto& site = context.request.site;
    const std::vector<std::string> siteFields = {context.siteName, site ? Number(site->latitude, 4) : "",
                                                 site ? Number(site->eastLongitude, 4) : ""};
    for (const PlannedTransit& row : plan.transits) {
        if (context.onlyObservable && !HasObservableWindow(row)) continue;
        std::vector<std::string> transit = {target, longitude, UtText(row.instant),
                                            FormatReading(LocalReadingOf(plan, row.instant))};
        if (row.sky) {
            transit.insert(transit.end(), {Number(row.sky->mars, 3), Number(row.sky->sun, 3), row.observable ? "yes" : "no"});
        } else {
            transit.insert(transit.end(), {"", "", ""});
        }
        if (row.windows.empty()) {
            transit.insert(transit.end(), {"", "", "", "", "", ""});
            transit.insert(transit.end(), {ZoneText(plan, row.instant), "", ""});
            transit.insert(transit.end(), siteFields.begin(), siteFields.end());
            csv += CsvRecord(transit);
        }
        for (const FeatureWindow& w : row.windows) {
            std::vector<std::string> record = transit;
            record.insert(record.end(), {UtText(w.from), UtText(w.to), UtText(w.best),
                                         FormatReading(LocalReadingOf(plan, w.best)),
                                         w.bestAltitude ? Number(*w.bestAltitude, 3) : "", Number(w.bestDistance, 3),
                                         ZoneText(plan, w.best), FormatReading(LocalReadingOf(plan, w.from)),
                                         FormatReading(LocalReadingOf(plan, w.to))});
            record.insert(record.end(), siteFields.begin(), siteFields.end());
            csv += CsvRecord(record);
        }
    }
    return csv;
}

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

icaltimetype IcalUtc(const Instant& instant) {
    const UtcReading r = UtcToSecond(instant);
    icaltimetype t = icaltime_null_time();
    t.year = r.year, t.month = r.month, t.day = r.day;
    t.hour = r.hour, t.minute = r.minute;
    // A leap second has no place in iCalendar's times: the next second's start stands for it.
    t.second = std::min(59, static_cast<int>(r.second));
    t.is_date = 0;
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

// FNV-1a, 64 bits: the same plan gives the same identifiers, wherever it is made.
std::uint64_t Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Stable across runs: the transit to the minute and what the window was asked for.
std::string WindowUid(const FeatureWindow& w, const PlanExportContext& c) {
    const TransitPlanRequest& r = c.request;
    std::string what = Number(r.westLongitude, 3) + "|" + Number(r.withinDegrees, 3);
    if (r.site) what += "|" + Number(r.site->latitude, 4) + "|" + Number(r.site->eastLongitude, 4) + "|" +
                        Number(r.minimumAltitude, 2);
    const UtcReading t = UtcToSecond(w.transit);
    char uid[96];
    std::snprintf(uid, sizeof uid, "%04d%02d%02dT%02d%02dZ-%016llx@kestrane", t.year, t.month, t.day, t.hour,
                  t.minute, static_cast<unsigned long long>(Fingerprint(what)));
    return uid;
}

std::string HourMinute(int hour, int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

// A calendar shows its events at the times the observer lives by; the
// summary says that time, its zone and UT, so that it reads the same in
// any calendar's own zone.
std::string Summary(const TransitPlan& plan, const FeatureWindow& w, const PlanExportContext& c) {
    const CivilTime local = LocalReadingOf(plan, w.best);
    const UtcReading ut = UtcToSecond(w.best);
    const bool crossing = SecondsBetween(w.transit.tt, w.best.tt) == 0;
    std::string s = TargetText(c) + (crossing ? " on the C.M. " : " " + Number(w.bestDistance, 0) + "\u00B0 from the C.M. ") +
                    HourMinute(local.hour, local.minute) + " " + ZoneText(plan, w.best) + " (" +
                    HourMinute(ut.hour, ut.minute) + " UT)";
    if (w.bestAltitude) s += ", Mars " + Number(*w.bestAltitude, 0) + "\u00B0 high";
    return s;
}

std::string Description(const TransitPlan& plan, const FeatureWindow& w, const PlanExportContext& c) {
    const TransitPlanRequest& r = c.request;
    std::string d = TargetText(c) + " (" + Number(r.westLongitude, 1) + "\u00B0 W) within " +
                    Number(r.withinDegrees, 0) + "\u00B0 of the central meridian of Mars";
    if (r.site) {
        const int sunDecimals = r.sunLimit == std::round(r.sunLimit) ? 0 : 1;
        d += ", with Mars at least " + Number(r.minimumAltitude, 0) + "\u00B0 high and the Sun below " +
             Number(r.sunLimit, sunDecimals) + "\u00B0, at " +
             Number(std::fabs(r.site->latitude), 2) + (r.site->latitude < 0 ? "\u00B0 S " : "\u00B0 N ") +
             Number(std::fabs(r.site->eastLongitude), 2) + (r.site->eastLongitude < 0 ? "\u00B0 W" : "\u00B0 E");
    }
    d += ".\nFrom " + FormatReading(LocalReadingOf(plan, w.from)) + " to " + FormatReading(LocalReadingOf(plan, w.to)) +
         " " + ZoneText(plan, w.from) + " (" + UtText(w.from) + " to " + UtText(w.to) + " UT)";
    d += ".\nCrosses the central meridian at " + UtText(w.transit) + " UT.\nBest at " + UtText(w.best) + " UT (" +
         FormatReading(LocalReadingOf(plan, w.best)) + " " + ZoneText(plan, w.best) + "), " +
         Number(w.bestDistance, 1) + "\u00B0 from the central meridian";
    if (w.bestAltitude) d += ", Mars " + Number(*w.bestAltitude, 1) + "\u00B0 high";
    return d + ".";
}

}  // namespace

Result<std::string> PlanICalendar(const TransitPlan& plan, const PlanExportContext& context, const Instant& stamp) {
    icalerror_clear_errno();
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrane//Mars observing plan//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    for (const PlannedTransit& row : plan.transits) {
        for (const FeatureWindow& w : row.windows) {
            icalcomponent* event = icalcomponent_new_vevent();
            icalcomponent_add_property(event, icalproperty_new_uid(WindowUid(w, context).c_str()));
            icalcomponent_add_property(event, icalproperty_new_dtstamp(IcalUtc(stamp)));
            icalcomponent_add_property(event, icalproperty_new_dtstart(IcalUtc(w.from)));
            icalcomponent_add_property(event, icalproperty_new_dtend(IcalUtc(w.to)));
            icalcomponent_add_property(event, icalproperty_new_summary(Summary(plan, w, context).c_str()));
            icalcomponent_add_property(event, icalproperty_new_description(Description(plan, w, context).c_str()));
            // A time to observe, not an appointment: it does not mark the observer busy.
            icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            if (context.request.site) {
                icalgeotype geo;
                geo.lat = context.request.site->latitude;
                geo.lon = context.request.site->eastLongitude;
                icalcomponent_add_property(event, icalproperty_new_geo(geo));
            }
            icalcomponent_add_component(calendar.get(), event);
        }
    }
    if (icalerrno != ICAL_NO_ERROR) return Failure{std::string("the calendar could not be built: ") + icalerror_strerror(icalerrno)};
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text) return Failure{"the calendar could not be written out"};
    std::string ics(text);
    icalmemory_free_buffer(text);
    return ics;
}

}  // namespace kestrane
