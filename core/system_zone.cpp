#include "system_zone.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace kestrane {
namespace {

struct Candidate {
    bool exists = false;
    std::time_t instant = 0;
    int utcOffsetSeconds = 0;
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
    // Skipped: the offset in force just before the change.
    const Candidate before = TryReading(CivilTimeFromWallClockSeconds(WallClockSeconds(local) - 3 * 3600), -1);
    return {LocalReadingKind::Skipped, before.utcOffsetSeconds};
}

double SystemZoneUtOffsetHours(const CivilTime& local) {
    return static_cast<double>(-SystemZoneOffset(local).utcOffsetSeconds) / 3600.0;
}

std::optional<std::string> UnusableTimeZoneSetting() {
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz) return std::nullopt;
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    // A POSIX rule ("EST5EDT", "UTC0") holds a digit; the C library reads it itself.
    if (tz[0] != ':' && name.find('/') == std::string::npos) {
        for (const char c : name)
            if (std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    if (!name.empty() && name[0] == '/') {
        struct stat info{};
        if (::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return std::nullopt;
        return "TZ names no zone file: " + name;
    }
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    struct stat info{};
    if (name.find("..") == std::string::npos && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return std::nullopt;
    return "TZ names a time zone this computer does not know: " + name;
}

}  // namespace kestrane
