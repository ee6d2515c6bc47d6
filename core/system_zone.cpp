#include "system_zone.h"

#include <ctime>

namespace kestrane {
namespace {

struct Candidate {
    bool exists = false;
    std::time_t instant = 0;
    int utcOffsetSeconds = 0;
    bool summerTime = false;
};

// The instant the reading names with summer time off (isDst 0) or on (1),
// when that reading really occurs with that setting.
Candidate TryReading(const CivilTime& local, int isDst) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = isDst;
    Candidate c;
    c.instant = std::mktime(&fields);
    std::tm back{};
    if (!localtime_r(&c.instant, &back)) return c;
    c.exists = back.tm_year == local.year - 1900 && back.tm_mon == local.month - 1 && back.tm_mday == local.day &&
               back.tm_hour == local.hour && back.tm_min == local.minute && back.tm_sec == local.second;
    c.utcOffsetSeconds = static_cast<int>(back.tm_gmtoff);
    c.summerTime = back.tm_isdst > 0;
    return c;
}

}  // namespace

LocalReadingOffset SystemZoneOffset(const CivilTime& local) {
    if (local.utcOffsetSeconds) return {LocalReadingKind::Unique, *local.utcOffsetSeconds};
    tzset();
    const Candidate standard = TryReading(local, 0);
    const Candidate summer = TryReading(local, 1);
    if (standard.exists && summer.exists && standard.instant != summer.instant) {
        const Candidate& first = standard.instant < summer.instant ? standard : summer;
        return {LocalReadingKind::Repeated, first.utcOffsetSeconds};
    }
    if (standard.exists) return {LocalReadingKind::Unique, standard.utcOffsetSeconds};
    if (summer.exists) return {LocalReadingKind::Unique, summer.utcOffsetSeconds};
    // Skipped: the offsets in force just before and after the change.
    const Candidate before = TryReading(CivilTimeFromWallClockSeconds(WallClockSeconds(local) - 3 * 3600), -1);
    const Candidate after = TryReading(CivilTimeFromWallClockSeconds(WallClockSeconds(local) + 3 * 3600), -1);
    LocalReadingOffset skipped{LocalReadingKind::Skipped, before.utcOffsetSeconds};
    skipped.offsetAfterSeconds = after.utcOffsetSeconds;
    skipped.summerTimeBegins = after.summerTime && !before.summerTime;
    return skipped;
}

CivilTime SystemZoneReadingAt(std::int64_t unixSeconds) {
    tzset();
    const auto instant = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (!localtime_r(&instant, &fields)) {
        CivilTime utc = CivilTimeFromWallClockSeconds(unixSeconds);
        utc.utcOffsetSeconds = 0;
        return utc;
    }
    CivilTime local = MakeCivilTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                    fields.tm_min, fields.tm_sec > 59 ? 59 : fields.tm_sec);
    local.utcOffsetSeconds = static_cast<int>(fields.tm_gmtoff);
    return local;
}

}  // namespace kestrane
