/*
 * Prepares what a new log entry starts from: the moment, the site and zone from the settings, and
 * the observer of an earlier entry.
 */
#include "log_request.h"

#include "text_encoding.h"
#include "transit_plan.h"

namespace kestrane {

LogRequest LogRequestAt(const Instant& instant, const Settings& settings) {
    LogRequest request;
    request.start = instant;
    request.site = SiteOf(settings);
    // The names belong to the site, so without one they are left unset even if the settings hold
    // them.
    if (request.site) {
        request.siteName = Windows1252ToUtf8(std::string(settings.siteName.view()).c_str());
        if (const auto zone = SiteZoneOf(settings)) request.siteZone = zone->name();
    }
    return request;
}

std::string LatestObserver(const std::vector<LogEntry>& entries) {
    const LogEntry* latest = nullptr;
    // The entries need not be sorted by time. Those without an observer are passed over, and of
    // two begun at the same instant the later in the list wins, because the comparison allows 0.
    for (const LogEntry& e : entries)
        if (!e.fields.observer.empty() && (!latest || SecondsBetween(latest->start.tt, e.start.tt) >= 0)) latest = &e;
    return latest ? latest->fields.observer : std::string();
}

}  // namespace kestrane
