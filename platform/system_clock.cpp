/*
 * Reads the system time and converts it to local calendar fields, moving struct tm's counts to
 * ordinary numbering, so tm_year 124 becomes 2024 and tm_mon 0 becomes month 1.
 */
#include "system_clock.h"

#include <ctime>

namespace kestrane {

CivilTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    CivilTime t;
    t.year = fields.tm_year + 1900;
    t.month = fields.tm_mon + 1;
    t.day = fields.tm_mday;
    t.hour = fields.tm_hour;
    t.minute = fields.tm_min;
    t.second = fields.tm_sec > 59 ? 59 : fields.tm_sec;  // a leap second reads as :59
    t.weekday = fields.tm_wday;
    t.dayOfYear = fields.tm_yday + 1;
    t.utcOffsetSeconds = static_cast<int>(fields.tm_gmtoff);
    return t;
}

}  // namespace kestrane
