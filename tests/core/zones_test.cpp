#include "zones.h"

#include <gtest/gtest.h>

#include "csv_table.h"
#include "summer_time_rules.h"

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
};

const OffsetCase OffsetCases[] = {
    {"manual, box on, any year", 2026, 1, 15, 5, true, Rule::Manual, 4.0},
    {"manual, box off", 1996, 7, 1, 5, false, Rule::Manual, 5.0},
    {"region, box off, outside the calendar", 2026, 7, 1, 5, false, Rule::US, 5.0},
    {"US 1996 day 97 (6 April)", 1996, 4, 6, 5, true, Rule::US, 5.0},
    {"US 1996 day 98 (7 April)", 1996, 4, 7, 5, true, Rule::US, 4.0},
    {"US 1996 day 301 (27 October)", 1996, 10, 27, 5, true, Rule::US, 4.0},
    {"US 1996 day 302", 1996, 10, 28, 5, true, Rule::US, 5.0},
    {"US 1997 day 274 (1 October)", 1997, 10, 1, 5, true, Rule::US, 4.0},
    {"Europe 1997 day 81", 1997, 3, 22, 13, true, Rule::Europe, -1.0},
    {"Europe 1997 day 82", 1997, 3, 23, 13, true, Rule::Europe, -2.0},
    {"Europe 1997 day 271", 1997, 9, 28, 13, true, Rule::Europe, -2.0},
    {"Europe 1997 day 272", 1997, 9, 29, 13, true, Rule::Europe, -1.0},
    {"Europe 1997 day 274, in US summer time", 1997, 10, 1, 5, true, Rule::Europe, 5.0},
    {"UK 1995 (26 March to 22 October)", 1995, 10, 22, 0, true, Rule::UK, -1.0},
    {"UK 1995, the day after", 1995, 10, 23, 0, true, Rule::UK, 0.0},
    // Outside the calendar's years, the regions' real rules.
    {"US 2026 winter", 2026, 12, 18, 5, true, Rule::US, 5.0},
    {"US 2026, the second Sunday of March", 2026, 3, 8, 5, true, Rule::US, 4.0},
    {"US 2026, the Saturday before", 2026, 3, 7, 5, true, Rule::US, 5.0},
    {"US 2026, the first Sunday of November", 2026, 11, 1, 5, true, Rule::US, 4.0},
    {"US 2026, the Monday after", 2026, 11, 2, 5, true, Rule::US, 5.0},
    {"US 2006, the first Sunday of April", 2006, 4, 2, 5, true, Rule::US, 4.0},
    {"US 2006, a November day", 2006, 11, 1, 5, true, Rule::US, 5.0},
    {"US 2007, a March Sunday that 2006 did not have", 2007, 3, 11, 5, true, Rule::US, 4.0},
    {"US 1998 in January", 1998, 1, 10, 5, true, Rule::US, 5.0},
    {"US 1992, New Zealand's row", 1992, 12, 31, 24, true, Rule::US, -12.0},
    {"UK 2030, the last Sunday of October", 2030, 10, 27, 0, true, Rule::UK, -1.0},
    {"UK 2030, the day after", 2030, 10, 28, 0, true, Rule::UK, 0.0},
    {"Europe 2026 in December", 2026, 12, 16, 13, true, Rule::Europe, -1.0},
    {"Europe 2026, the last Sunday of March", 2026, 3, 29, 13, true, Rule::Europe, -2.0},
    {"Europe 2026, the Saturday before", 2026, 3, 28, 13, true, Rule::Europe, -1.0},
    {"Europe 2007 in October, the rule since 1996", 2007, 10, 15, 13, true, Rule::Europe, -2.0},
    {"Europe 1970, before the EU rule", 1970, 7, 1, 13, true, Rule::Europe, -1.0},
    {"UK 1970 in January: British Standard Time all year", 1970, 1, 15, 0, true, Rule::UK, -1.0},
    {"Greenwich in summer time", 1994, 7, 1, 0, true, Rule::Manual, -1.0},
    {"row past the table reads as the default row", 1994, 1, 1, 25, false, Rule::Manual, 5.0},
    {"negative row reads as the default row", 1994, 1, 1, -1, false, Rule::Manual, 5.0},
};

TEST(Zones, OffsetFollowsZoneRuleAndCalendar) {
    for (const auto& c : OffsetCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComputeUtOffset({c.row, c.daylightSaving, c.rule}, MakeCivilTime(c.year, c.month, c.day, 12, 0, 0)),
                  c.hours);
    }
}

// Every year of the tz database's rules, outside the built-in calendar.
TEST(SummerTimeRules, AgreeWithTheTzDatabaseEveryYear) {
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/summer_time_days.csv");
    ASSERT_GT(rows.size(), 380u);
    const std::map<std::string, Rule> regions = {{"US", Rule::US}, {"UK", Rule::UK}, {"Europe", Rule::Europe}};
    for (const CsvRow& row : rows) {
        const int year = static_cast<int>(row.Number("year"));
        SCOPED_TRACE(row.Text("region") + " " + std::to_string(year));
        const std::optional<DaylightPeriod> days = SummerTimeDays(regions.at(row.Text("region")), year);
        ASSERT_TRUE(days);
        EXPECT_EQ(days->firstDay, row.Number("first_day"));
        EXPECT_EQ(days->lastDay, row.Number("last_day"));
    }
}

TEST(SummerTimeRules, BeforeTheFirstRule) {
    EXPECT_FALSE(SummerTimeDays(Rule::Europe, 1976)) << "no EU rule yet";
    const std::optional<DaylightPeriod> us1960 = SummerTimeDays(Rule::US, 1960);
    ASSERT_TRUE(us1960) << "New York's own rule, the 1967 one";
    EXPECT_EQ(us1960->firstDay, MakeCivilTime(1960, 4, 24, 0, 0, 0).dayOfYear);
    EXPECT_FALSE(SummerTimeDays(Rule::Manual, 2026));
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
