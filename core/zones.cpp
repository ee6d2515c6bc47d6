#include "zones.h"

#include "summer_time_rules.h"

namespace kestrane {
namespace {

bool SummerTimeOn(const ZoneChoice& choice, const CivilTime& date) {
    if (choice.rule == DaylightRule::Manual) return choice.daylightSaving;
    if (!choice.daylightSaving) return false;
    std::optional<DaylightPeriod> period;
    if (date.year >= DaylightFirstYear && date.year <= DaylightLastYear) {
        const int region = choice.rule == DaylightRule::UK ? 1 : choice.rule == DaylightRule::Europe ? 2 : 0;
        period = DaylightCalendar[region][date.year - DaylightFirstYear];
    } else {
        period = SummerTimeDays(choice.rule, date.year);
    }
    return period && period->firstDay <= date.dayOfYear && date.dayOfYear <= period->lastDay;
}

}  // namespace

double ComputeUtOffset(const ZoneChoice& choice, const CivilTime& date) {
    const int row = choice.row >= 0 && choice.row < static_cast<int>(ZoneTable.size()) ? choice.row : DefaultZoneRow;
    return static_cast<double>(ZoneTable[row].hoursToUt - (SummerTimeOn(choice, date) ? 1 : 0));
}

}  // namespace kestrane
