// What kestrane-cm prints, read back as a reader of its output reads it, against
// XEphem's libastro (tests/data/README.md): the sky numbers of --precise with
// a site (ephem_mars_numbers.csv), and Mars low at its transits, where
// refraction is a tenth of a degree or more (ephem_low_transits.csv), as
// --transits and --night print them. Each tolerance is the worst difference
// measured against the same table, with the printed rounding on top.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "kestrane_cm.h"
#include "reference_plan.h"
#include "reference_readings.h"
#include "test_support.h"

namespace kestrane {
namespace {

double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

std::map<std::string, std::string> Lines(const std::string& out) {
    std::map<std::string, std::string> fields;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    return fields;
}

// The numbers and strings of one flat JSON object, by key.
std::map<std::string, std::string> JsonValues(const std::string& out) {
    static const std::regex pair(R"re("([a-z_]+)": ("[^"]*"|-?[0-9.eE+-]+|null|true|false))re");
    std::map<std::string, std::string> values;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), pair); it != std::sregex_iterator(); ++it) {
        std::string value = (*it)[2];
        if (value.front() == '"') value = value.substr(1, value.size() - 2);
        values[(*it)[1]] = value;
    }
    return values;
}

// "20h31m47.5s" in hours; NAN when it is not of that form.
double HoursOfText(const std::string& text) {
    int h = 0, m = 0;
    double s = 0;
    char unitH = 0, unitM = 0, unitS = 0;
    if (std::sscanf(text.c_str(), "%2d%c%2d%c%lf%c", &h, &unitH, &m, &unitM, &s, &unitS) != 6 || unitH != 'h' ||
        unitM != 'm' || unitS != 's' || h > 23 || m > 59 || s >= 60)
        return NAN;
    return h + m / 60.0 + s / 3600.0;
}

// "-25°34'02"" in degrees; NAN when it is not of that form.
double DegreesOfText(const std::string& text) {
    static const std::regex dms("([+-])([0-9]{2})\xC2\xB0([0-9]{2})'([0-9]{2})\"");
    std::smatch m;
    if (!std::regex_match(text, m, dms)) return NAN;
    const double magnitude = std::stoi(m[2]) + std::stoi(m[3]) / 60.0 + std::stoi(m[4]) / 3600.0;
    return m[1] == "-" ? -magnitude : magnitude;
}

double Number(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? NAN : std::strtod(found->second.c_str(), nullptr);
}

class PrintedValues : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(ini_, ""); }
    CmResult Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--ini", ini_, "--ut-offset", "0"});
        return RunKestraneCm(arguments, clock_);
    }
    static std::string Place(const CsvRow& row, const char* latitude, const char* longitude) {
        char place[64];
        std::snprintf(place, sizeof place, "%.4f,%.4f", row.Number(latitude), row.Number(longitude));
        return place;
    }
    ScratchDirectory scratch_;
    std::string ini_ = scratch_.File("KESTRANE.INI");
    FixedClock clock_{MakeCivilTime(2025, 1, 10, 0, 0, 0)};
};

TEST_F(PrintedValues, TheSkyNumbersOfAReadingMatchLibastroInTheLinesAndInJson) {
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_mars_numbers.csv");
    ASSERT_EQ(rows.size(), 240u);
    int refractionTold = 0;  // rows where refraction exceeds every altitude tolerance
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(row.Text("utc") + " at " + Place(row, "latitude", "east_longitude"));
        const std::vector<std::string> reading = {"--precise", "--at", row.Text("utc"), "--site",
                                                  Place(row, "latitude", "east_longitude")};
        const CmResult text = Run(reading);
        ASSERT_EQ(text.status, 0) << text.err;
        auto withJson = reading;
        withJson.push_back("--json");
        const CmResult json = Run(withJson);
        ASSERT_EQ(json.status, 0) << json.err;
        const auto lines = Lines(text.out);
        const auto object = JsonValues(json.out);

        const double ra = row.Number("ra_hours"), dec = row.Number("dec");
        const double cosDec = std::cos(dec * M_PI / 180.0);
        const auto raArcsec = [&](double hours) { return AngleDifference(hours * 15.0, ra * 15.0) * 3600.0 * cosDec; };
        for (const auto* printed : {&lines, &object}) {
            // Hours, not degrees: 4.8" and 1.9" on the sky measured.
            EXPECT_NEAR(raArcsec(Number(*printed, "right_ascension")), 0.0, 5.0) << "right_ascension";
            EXPECT_NEAR((Number(*printed, "declination") - dec) * 3600.0, 0.0, 2.0) << "declination";
            // The separation from the Sun, and its side by the sign of the table's.
            EXPECT_NEAR(Number(*printed, "elongation"), std::fabs(row.Number("elongation")), 0.0025);
            EXPECT_EQ(printed->at("elongation_side"), row.Number("elongation") < 0 ? "morning" : "evening");
            EXPECT_NEAR(Number(*printed, "altitude_geometric"), row.Number("altitude_geometric"), 0.0013);
            // ephem's own refraction parts from the standard one near the horizon.
            if (row.Number("altitude_geometric") > 2.0) {
                EXPECT_NEAR(Number(*printed, "altitude"), row.Number("altitude"), 0.0031) << "altitude (as seen)";
            }
            EXPECT_NEAR(Number(*printed, "sun_altitude"), row.Number("sun_altitude"), 0.0019);
            EXPECT_NEAR(AngleDifference(Number(*printed, "parallactic_angle"), row.Number("parallactic_angle")), 0.0,
                        0.0075)
                << "parallactic_angle";
        }
        // The readable forms, to 0.1 s of time and 1" of arc.
        EXPECT_NEAR(raArcsec(HoursOfText(lines.at("right_ascension_hms"))), 0.0, 5.0 + 0.75)
            << lines.at("right_ascension_hms");
        EXPECT_NEAR((DegreesOfText(lines.at("declination_dms")) - dec) * 3600.0, 0.0, 2.0 + 0.5)
            << lines.at("declination_dms");
        if (row.Number("altitude_geometric") > 2.0 && row.Number("altitude") - row.Number("altitude_geometric") > 0.05)
            ++refractionTold;
    }
    // The table must tell the seen altitude from the true one somewhere.
    EXPECT_GE(refractionTold, 5);
}

TEST_F(PrintedValues, ThePlannersTransitsOfMarsLowInTheSkyAreSeenWithRefraction) {
    const std::map<std::string, std::vector<CsvRow>> bySite = LowTransitsBySite();
    ASSERT_EQ(bySite.size(), 4u);
    static const std::regex tableLine(R"re((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UT .* Mars +(-?[0-9.]+) +Sun +(-?[0-9.]+))re");
    static const std::regex record(R"re("ut": "([^"]+)".*?"altitude": (-?[0-9.]+), "altitude_geometric": (-?[0-9.]+), "sun_altitude": (-?[0-9.]+))re");
    for (const auto& [site, rows] : bySite) {
        SCOPED_TRACE(site);
        const CsvRow& first = rows.front();
        const std::vector<std::string> plan = {"--transits", first.Text("west_longitude"), "--from",
                                               first.Text("from_utc"), "--days", first.Text("days"),
                                               "--site", Place(first, "latitude", "east_longitude")};
        const CmResult table = Run(plan);
        ASSERT_EQ(table.status, 0) << table.err;
        auto withJson = plan;
        withJson.push_back("--json");
        const CmResult json = Run(withJson);
        ASSERT_EQ(json.status, 0) << json.err;

        std::vector<std::smatch> lines, records;
        for (auto it = std::sregex_iterator(table.out.begin(), table.out.end(), tableLine); it != std::sregex_iterator(); ++it)
            lines.push_back(*it);
        for (auto it = std::sregex_iterator(json.out.begin(), json.out.end(), record); it != std::sregex_iterator(); ++it)
            records.push_back(*it);
        ASSERT_EQ(lines.size(), rows.size()) << table.out;
        ASSERT_EQ(records.size(), rows.size()) << json.out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].Text("transit_utc"));
            const double seen = rows[i].Number("mars_refracted"), trueAltitude = rows[i].Number("mars_geometric");
            ASSERT_GT(seen - trueAltitude, 0.08) << "the case needs refraction well above the tolerance";
            // Up to 4 s from libastro's instant, ephem's refraction beside
            // Saemundsson's: measured 0.0085 at worst (the night's 0.0094).
            EXPECT_NEAR(std::stod(records[i][2]), seen, 0.012) << "altitude (as seen)";
            EXPECT_NEAR(std::stod(records[i][3]), trueAltitude, 0.012) << "altitude_geometric";
            EXPECT_NEAR(std::stod(records[i][4]), rows[i].Number("sun"), 0.01) << "sun_altitude";
            // The table says the seen one, to two decimals.
            EXPECT_NEAR(std::stod(lines[i][2]), seen, 0.017) << lines[i][0];
            EXPECT_NEAR(std::stod(lines[i][3]), rows[i].Number("sun"), 0.015) << lines[i][0];
        }
    }
}

TEST_F(PrintedValues, TheNightsTransitAltitudeIsMarsAsSeen) {
    int nights = 0;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_low_transits.csv")) {
        if (row.Text("kind") != "meridian") continue;
        ++nights;
        SCOPED_TRACE(row.Text("site") + " " + row.Text("night_date"));
        const std::vector<std::string> night = {"--night", row.Text("night_date"), "--site",
                                                Place(row, "latitude", "east_longitude")};
        const CmResult text = Run(night);
        ASSERT_EQ(text.status, 0) << text.err;
        auto withJson = night;
        withJson.push_back("--json");
        const CmResult json = Run(withJson);
        ASSERT_EQ(json.status, 0) << json.err;
        const double seen = row.Number("mars_refracted");
        ASSERT_GT(seen - row.Number("mars_geometric"), 0.08);

        std::smatch m;
        ASSERT_TRUE(std::regex_search(text.out, m, std::regex(R"(Transit altitude +(-?[0-9.]+) degrees)"))) << text.out;
        EXPECT_NEAR(std::stod(m[1]), seen, 0.017) << "to two decimals";
        ASSERT_TRUE(std::regex_search(text.out, m, std::regex("transits [0-9:]+ at (-?[0-9.]+)\xC2\xB0"))) << text.out;
        EXPECT_NEAR(std::stod(m[1]), seen, 0.06) << "the summary's, to a tenth";
        ASSERT_TRUE(std::regex_search(text.out, m, std::regex(R"(Mars transits +(\S+ \S+) UT)"))) << text.out;
        EXPECT_LT(std::fabs(SecondsBetween(InstantFromUtc(ReadingOf(m[1]))->tt,
                                           InstantFromUtc(ReadingOf(row.Text("transit_utc")))->tt)),
                  10.0);
        EXPECT_NEAR(Number(JsonValues(json.out), "transit_altitude"), seen, 0.012) << json.out;
    }
    EXPECT_EQ(nights, 4);
}

}  // namespace
}  // namespace kestrane
