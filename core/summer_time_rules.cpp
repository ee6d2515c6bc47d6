#include "summer_time_rules.h"

#include <array>

#include "civil_time.h"

namespace kestrane {
namespace {

// The Sunday on or after a day of the month (LastSunday for the month's
// last), or the day itself where the change was not on a Sunday.
inline constexpr int LastSunday = 0;
struct SundayRule {
    int month;
    int onOrAfter;
    bool exactDay = false;
};

struct RuleEra {
    DaylightRule region;
    int firstYear, lastYear;
    SundayRule begins, ends;
};

// The tz database's rules (northamerica: US and NYC; europe: GB-Eire, EU),
// whole days, each era as the database's Rule lines give it. Checked against
// the system's tz database year by year in tests/data/summer_time_days.csv.
inline constexpr int Open = 9999;
inline constexpr std::array<RuleEra, 18> RuleEras = {{
    {DaylightRule::US, 1967, 1973, {4, LastSunday}, {10, LastSunday}},
    {DaylightRule::US, 1974, 1974, {1, 6}, {10, LastSunday}},  // the energy crisis: from 6 January
    {DaylightRule::US, 1975, 1975, {2, 23}, {10, LastSunday}},
    {DaylightRule::US, 1976, 1986, {4, LastSunday}, {10, LastSunday}},
    {DaylightRule::US, 1987, 2006, {4, 1}, {10, LastSunday}},
    {DaylightRule::US, 2007, Open, {3, 8}, {11, 1}},  // the Energy Policy Act of 2005
    // British Standard Time: UTC+1 from 18 February 1968 to 31 October 1971, summer and winter.
    {DaylightRule::UK, 1968, 1968, {2, 18}, {12, 31, true}},
    {DaylightRule::UK, 1969, 1970, {1, 1, true}, {12, 31, true}},
    {DaylightRule::UK, 1971, 1971, {1, 1, true}, {10, 31}},
    {DaylightRule::UK, 1972, 1980, {3, 16}, {10, 23}},
    {DaylightRule::UK, 1981, 1989, {3, LastSunday}, {10, 23}},
    {DaylightRule::UK, 1990, 1995, {3, LastSunday}, {10, 22}},
    {DaylightRule::UK, 1996, Open, {3, LastSunday}, {10, LastSunday}},
    {DaylightRule::Europe, 1977, 1977, {4, 1}, {9, LastSunday}},
    {DaylightRule::Europe, 1978, 1978, {4, 1}, {10, 1}},
    {DaylightRule::Europe, 1979, 1980, {4, 1}, {9, LastSunday}},
    {DaylightRule::Europe, 1981, 1995, {3, LastSunday}, {9, LastSunday}},
    {DaylightRule::Europe, 1996, Open, {3, LastSunday}, {10, LastSunday}},
}};

int DaysInMonth(int year, int month) {
    for (int day = 31; day > 28; --day)
        if (IsValidCivilTime(year, month, day, 0, 0, 0)) return day;
    return 28;
}

std::int16_t DayOfYearOf(int year, const SundayRule& rule) {
    const int from = rule.onOrAfter == LastSunday ? DaysInMonth(year, rule.month) - 6 : rule.onOrAfter;
    const CivilTime first = MakeCivilTime(year, rule.month, from, 12, 0, 0);
    if (rule.exactDay) return static_cast<std::int16_t>(first.dayOfYear);
    return static_cast<std::int16_t>(first.dayOfYear + (7 - first.weekday) % 7);
}

}  // namespace

std::optional<DaylightPeriod> SummerTimeDays(DaylightRule region, int year) {
    const RuleEra* earliest = nullptr;
    for (const RuleEra& era : RuleEras) {
        if (era.region != region) continue;
        if (!earliest) earliest = &era;
        if (era.firstYear <= year && year <= era.lastYear)
            return DaylightPeriod{DayOfYearOf(year, era.begins), DayOfYearOf(year, era.ends)};
    }
    if (!earliest || region == DaylightRule::Europe || year > earliest->firstYear) return std::nullopt;
    return DaylightPeriod{DayOfYearOf(year, earliest->begins), DayOfYearOf(year, earliest->ends)};
}

}  // namespace kestrane
