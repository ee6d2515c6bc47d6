#include "zones.h"

namespace kestrane {

UtOffset ComputeUtOffset(const ZoneChoice& choice, const CivilTime& date) {
    UtOffset result;
    int summer = 0;
    if (choice.rule == DaylightRule::Manual) {
        summer = choice.daylightSaving ? 1 : 0;
    } else if (choice.daylightSaving) {
        if (date.year < DaylightFirstYear || date.year > DaylightLastYear) {
            result.fellBackToManual = true;
            summer = 1;
        } else {
            const int region = choice.rule == DaylightRule::UK ? 1 : choice.rule == DaylightRule::Europe ? 2 : 0;
            const DaylightPeriod& period = DaylightCalendar[region][date.year - DaylightFirstYear];
            summer = period.firstDay <= date.dayOfYear && date.dayOfYear <= period.lastDay ? 1 : 0;
        }
    }
    const int row = choice.row >= 0 && choice.row < static_cast<int>(ZoneTable.size()) ? choice.row : DefaultZoneRow;
    result.hours = static_cast<double>(ZoneTable[row].hoursToUt - summer);
    return result;
}

}  // namespace kestrane
