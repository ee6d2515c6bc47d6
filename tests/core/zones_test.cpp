#include "zones.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kestrane {
namespace {

using Rule = DaylightRule;

struct OffsetCase {
    const char* what;
    int year, month, day;
    int row;
    bool daylightSaving;
    Rule rule;
    double hours;
    bool fellBackToManual;
};

const OffsetCase OffsetCases[] = {
    {"manual, box on, any year", 2026, 1, 15, 5, true, Rule::Manual, 4.0, false},
    {"manual, box off", 1996, 7, 1, 5, false, Rule::Manual, 5.0, false},
    {"region, box off, outside the calendar", 2026, 7, 1, 5, false, Rule::US, 5.0, false},
    {"US 1996 day 97 (6 April)", 1996, 4, 6, 5, true, Rule::US, 5.0, false},
    {"US 1996 day 98 (7 April)", 1996, 4, 7, 5, true, Rule::US, 4.0, false},
    {"US 1996 day 301 (27 October)", 1996, 10, 27, 5, true, Rule::US, 4.0, false},
    {"US 1996 day 302", 1996, 10, 28, 5, true, Rule::US, 5.0, false},
    {"US 1997 day 274 (1 October)", 1997, 10, 1, 5, true, Rule::US, 4.0, false},
    {"Europe 1997 day 81", 1997, 3, 22, 13, true, Rule::Europe, -1.0, false},
    {"Europe 1997 day 82", 1997, 3, 23, 13, true, Rule::Europe, -2.0, false},
    {"Europe 1997 day 271", 1997, 9, 28, 13, true, Rule::Europe, -2.0, false},
    {"Europe 1997 day 272", 1997, 9, 29, 13, true, Rule::Europe, -1.0, false},
    {"Europe 1997 day 274, in US summer time", 1997, 10, 1, 5, true, Rule::Europe, 5.0, false},
    {"UK 1995 (26 March to 22 October)", 1995, 10, 22, 0, true, Rule::UK, -1.0, false},
    {"US rules in 1998 fall back to manual", 1998, 1, 10, 5, true, Rule::US, 4.0, true},
    {"US rules in 1992 fall back to manual", 1992, 12, 31, 24, true, Rule::US, -13.0, true},
    {"Europe rules in 2026 fall back to manual", 2026, 12, 16, 13, true, Rule::Europe, -2.0, true},
    {"Greenwich in summer time", 1994, 7, 1, 0, true, Rule::Manual, -1.0, false},
    {"row past the table reads as the default row", 1994, 1, 1, 25, false, Rule::Manual, 5.0, false},
    {"negative row reads as the default row", 1994, 1, 1, -1, false, Rule::Manual, 5.0, false},
};

TEST(Zones, OffsetFollowsZoneRuleAndCalendar) {
    for (const auto& c : OffsetCases) {
        SCOPED_TRACE(c.what);
        const UtOffset offset =
            ComputeUtOffset({c.row, c.daylightSaving, c.rule}, MakeCivilTime(c.year, c.month, c.day, 12, 0, 0));
        EXPECT_EQ(offset.hours, c.hours);
        EXPECT_EQ(offset.fellBackToManual, c.fellBackToManual);
    }
}

TEST(Zones, RowOffsetIsTheLabelsHoursWithTheOppositeSign) {
    for (const ZoneRow& row : ZoneTable) {
        const std::string label(row.label);
        const int hours = (label[1] == ' ' ? 0 : (label[1] - '0') * 10) + (label[2] - '0');
        EXPECT_EQ(row.hoursToUt, label[0] == '-' ? hours : -hours) << label;
        EXPECT_EQ(label.substr(3, 4), ":00 ") << label;
    }
    EXPECT_EQ(ZoneTable[DefaultZoneRow].label, "- 5:00 EST Eastern Standard Time");
}

// Saved files store the row number, so a corrected label keeps its row.
TEST(Zones, TheAustralianRowsAreSpelledRightInTheirOldPlaces) {
    const struct {
        int row;
        std::string_view label;
    } rows[] = {{20, "  8:00 AWT Australian Western Time"},
                {21, "  9:00 ACT Australian Central Time"},
                {22, " 10:00 AET Australian Eastern Time"},
                {23, " 11:00 A11 Australia/New Zealand"}};
    for (const auto& r : rows) EXPECT_EQ(ZoneTable[r.row].label, r.label);
    for (const ZoneRow& row : ZoneTable) EXPECT_EQ(std::string_view(row.label).find("Austrail"), std::string_view::npos);
}

TEST(DaylightCalendar, EveryFirstAndLastDayIsASunday) {
    for (const auto& region : DaylightCalendar) {
        for (int year = DaylightFirstYear; year <= DaylightLastYear; ++year) {
            const DaylightPeriod& period = region[static_cast<std::size_t>(year - DaylightFirstYear)];
            const int jan1 = MakeCivilTime(year, 1, 1, 0, 0, 0).weekday;
            for (int day : {period.firstDay, period.lastDay}) EXPECT_EQ((jan1 + day - 1) % 7, 0) << year << " day " << day;
        }
    }
}

}  // namespace
}  // namespace kestrane
