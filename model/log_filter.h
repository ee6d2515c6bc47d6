#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_entry.h"

namespace kestrane {

// A day of the UT calendar, as observers date their reports.
struct UtDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    friend auto operator<=>(const UtDate&, const UtDate&) = default;
};
UtDate UtDateOf(const Instant& instant);

// What the log window shows: the entries begun on the days from `from`
// through `to` (either open), whose words hold every word of `text`.
struct LogFilter {
    std::optional<UtDate> from;
    std::optional<UtDate> to;
    std::string text;
};

// Case is ignored for Latin letters; other letters are matched as written.
// The words are the notes, the observer, the instrument, the filters, the
// transparency, the seeing (as "Antoniadi II") and the site's name.
bool MatchesLog(const LogEntry& entry, const LogFilter& filter);
// The positions of the entries it shows, in their order.
std::vector<std::size_t> FilterLog(const std::vector<LogEntry>& entries, const LogFilter& filter);
// The entries within the dates alone: what an export of "the dates shown" writes.
std::vector<LogEntry> LogWithinDates(const std::vector<LogEntry>& entries, const LogFilter& filter);

}  // namespace kestrane
