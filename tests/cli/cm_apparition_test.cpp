// kestrane-cm --apparition: its keys, a site's days against --night of the
// same date, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kestrane_cm.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Runs the command in-process against an empty KESTRANE.INI in a new scratch folder. The pair
// --ini goes in front of the caller's arguments, so the words under test stay last: in the case
// {"--apparition"} nothing at all follows the option, which is what that refusal is about.
CmResult RunCm(std::vector<std::string> arguments) {
    // A fixed clock keeps the results the same whatever day the tests run.
    FixedClock clock(MakeCivilTime(2026, 12, 1, 12, 0, 0));
    ScratchDirectory dir;
    WriteFile(dir.File("KESTRANE.INI"), "");
    arguments.insert(arguments.begin(), {"--ini", dir.File("KESTRANE.INI")});
    return RunKestraneCm(arguments, clock);
}

// The numbers after each `"key": ` from `from` on, up to `until`.
std::vector<double> NumbersAfter(const std::string& text, const std::string& key, std::size_t from, std::size_t until) {
    std::vector<double> out;
    // The opening quote belongs to the marker, so asking for "at" does not stop at "date". strtod
    // then reads up to the first character that is no part of a number; a null there would come
    // out as 0.
    const std::string marker = "\"" + key + "\": ";
    for (std::size_t at = text.find(marker, from); at != std::string::npos && at < until; at = text.find(marker, at + 1))
        out.push_back(std::strtod(text.c_str() + at + marker.size(), nullptr));
    return out;
}

// The west longitudes of "longitudes_seen": [[a, b], [c, d]] in one day's line.
std::vector<double> BandsOf(const std::string& line) {
    // The pairs come out flat: [[350.5, 20.25], [40, 60]] gives 350.5, 20.25, 40, 60, so band i
    // sits at 2i and 2i + 1.
    std::vector<double> out;
    const std::size_t open = line.find("\"longitudes_seen\": [");
    // The marker is 20 characters long, so p starts just inside the outer bracket.
    const char* p = line.c_str() + open + 20;
    // The walk ends at the brace that closes the day's object, not at the list's own bracket. A
    // number written between the list and that brace would be collected too, and would upset the
    // count the caller checks.
    while (*p && *p != '}') {
        if ((*p >= '0' && *p <= '9') || *p == '-') {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            // Going on from where strtod stopped keeps 20.25 one number; a step of one character
            // would read 0.25 and more out of its tail.
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

TEST(CmApparition, PrintsEveryKeyOfTheEventsAndTheDays) {
    const CmResult r = RunCm({"--apparition", "2027-02-19", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key : {"opposition", "closest_approach", "closest_distance_au", "largest_diameter",
                            "brightest_magnitude", "conjunction_before", "conjunction_after", "stationary",
                            "perihelion", "seasons", "days", "solar_longitude", "at", "date", "apparent_diameter",
                            "sub_earth_latitude", "sub_solar_latitude", "magnitude", "elongation", "distance_au"})
        EXPECT_NE(r.out.find("\"" + std::string(key) + "\": "), std::string::npos) << key;
    // The blank after the date shows that a time follows. Only the day is fixed here, so a small
    // change in the computed moment does not break the test.
    EXPECT_NE(r.out.find("\"opposition\": \"2027-02-19 "), std::string::npos);
    // Without a site, no nights.
    EXPECT_EQ(r.out.find("observable_hours"), std::string::npos);
    // Help is expected to succeed although the date is left out, so it has to be handled before
    // the date is asked for.
    const CmResult help = RunCm({"--apparition", "--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(help.out.rfind("Usage: kestrane-cm --apparition YYYY-MM-DD", 0), 0u) << help.out;
    const CmResult table = RunCm({"--apparition", "2027-02-19"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Opposition         2027-02-19 "), std::string::npos) << table.out;
}

// Tokyo in its own zone and a southern site by local mean noon: each day's
// transit altitude, hours and bands are those of --night for that date.
TEST(CmApparition, SiteDaysAgreeWithTheNight) {
    struct Case {
        const char* site;
        std::vector<std::string> zone;
    } const cases[] = {{"35.68,139.77", {"--zone", "Asia/Tokyo"}}, {"-33.87,151.21", {}}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--apparition", "2027-02-19", "--site", c.site, "--json"};
        // The same zone arguments go to --apparition and --night. Both must cut the day at the
        // same noon, or the two would describe different nights.
        args.insert(args.end(), c.zone.begin(), c.zone.end());
        const CmResult a = RunCm(args);
        ASSERT_EQ(a.status, 0) << a.err;
        // A date well before the opposition, the opposition's own and one well after it.
        for (const char* date : {"2026-06-01", "2027-02-19", "2027-09-30"}) {
            SCOPED_TRACE(std::string(c.site) + " " + date);
            const std::size_t at = a.out.find("{\"date\": \"" + std::string(date) + "\"");
            ASSERT_NE(at, std::string::npos);
            // A day's object lies on one line. Cutting it out there keeps the helpers from reading
            // on into the next day's numbers.
            const std::string day = a.out.substr(at, a.out.find('\n', at) - at);
            std::vector<std::string> nightArgs = {"--night", date, "--site", c.site, "--json"};
            nightArgs.insert(nightArgs.end(), c.zone.begin(), c.zone.end());
            const CmResult n = RunCm(nightArgs);
            ASSERT_EQ(n.status, 0) << n.err;
            // The tolerance allows a difference of one unit in the third decimal, with a little
            // over for floating point. at(0) throws when the key is missing, which fails the test
            // instead of comparing nothing.
            EXPECT_NEAR(NumbersAfter(day, "transit_altitude", 0, day.size()).at(0),
                        NumbersAfter(n.out, "transit_altitude", 0, n.out.size()).at(0), 0.0011);
            const std::vector<double> from = NumbersAfter(n.out, "cm_from", 0, n.out.size());
            const std::vector<double> to = NumbersAfter(n.out, "cm_to", 0, n.out.size());
            const std::vector<double> bands = BandsOf(day);
            // The night gives each span one cm_from and one cm_to, the day one pair, so two spans
            // must face four numbers. This has to stop the test, as the loop below indexes bands
            // by the night's count.
            ASSERT_EQ(bands.size(), 2 * from.size()) << day << "\n" << n.out;
            for (std::size_t i = 0; i < from.size(); ++i) {
                EXPECT_NEAR(bands[2 * i], from[i], 0.0011);
                EXPECT_NEAR(bands[2 * i + 1], to[i], 0.0011);
            }
            // Checks both directions: a night without spans must show exactly 0 hours, and a night
            // with spans must not.
            EXPECT_EQ(from.empty(), NumbersAfter(day, "observable_hours", 0, day.size()).at(0) == 0);
        }
    }
}

// Each reason is a part of the message, not all of it. The option --json in the date's place must
// be refused as a missing date, and 1900-01-05 must be refused for the range although its year is
// inside it, so a check of the year alone would not pass.
TEST(CmApparition, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } const cases[] = {
        {{"--apparition"}, "--apparition needs a date: --apparition YYYY-MM-DD"},
        {{"--apparition", "--json"}, "--apparition needs a date"},
        {{"--apparition", "2027-02-30"}, "needs an existing date as YYYY-MM-DD"},
        {{"--apparition", "27-02-19"}, "needs an existing date"},
        {{"--apparition", "1900-01-05"}, "within 1900 to 2100"},
        {{"--apparition", "2027-02-19", "--site", "95,0"}, "--site needs LAT,LON"},
        {{"--apparition", "2027-02-19", "--at", "2027-01-01 00:00:00"}, "--at does not go with --apparition"},
        {{"--apparition", "2027-02-19", "--target", "290"}, "--target does not go with --apparition"},
        {{"--apparition", "2027-02-19", "--min-altitude", "91"}, "--min-altitude needs"},
    };
    // A refusal is status 2 with the reason on the error stream and nothing on the output, so that
    // a script reading the output never gets half an answer.
    for (const Case& c : cases) {
        const CmResult r = RunCm(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace kestrane
