#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// Whether the TZ setting names a zone the C library can really read. The
// library takes anything it cannot read as UTC without a word, which would
// quietly shift every result, and it opens whatever file TZ names: a FIFO
// would hang it. So TZ is checked before the library sees it.

// Why TZ cannot be used, or nothing when it can: unset or empty, a POSIX
// rule ("EST5EDT", "<+0545>-5:45"), a zone name under the zone folder, or an
// absolute path to a regular file that is a whole zone file, not counting
// leap seconds.
std::optional<std::string> UnusableTimeZoneSetting();

// What to read in place of a TZ that names a zone counting leap seconds
// ("right/Europe/Vienna", or a path through a right/ folder): its twin
// without them, when that is a whole zone. Nothing for any other TZ. A leap
// zone without a twin is refused by UnusableTimeZoneSetting.
std::optional<std::string> LeapSecondFreeTwinOfSetting();

// The POSIX TZ rule form: a name, an offset of at most 24 hours, and
// optionally a summer-time name, offset and rule.
bool IsPosixTimeZoneRule(std::string_view text);

// Why the file cannot be a zone file (not a regular file, not a TZif file,
// shorter than its own header says), or nothing.
std::optional<std::string> ZoneFileProblem(const std::string& path);

// Offsets from UTC beyond this are no zone's: the world's run from -12 to +14 hours.
inline constexpr double LargestUtcOffsetHours = 26;

// The computer's zone cannot be right when it puts the clock this far from
// UTC: a zone file that is whole but wrong can give any offset at all. The
// one check of the desktop and kestrane-cm.
inline bool BeyondAnyZone(double utOffsetHours) { return !(std::fabs(utOffsetHours) <= LargestUtcOffsetHours); }

}  // namespace kestrane
