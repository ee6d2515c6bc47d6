// What Mars Now's numbers show, read off the rows and the Copy line as an
// observer reads them, against XEphem's libastro (tests/data/
// ephem_mars_numbers.csv): right ascension, declination, the elongation and
// its side, Mars' altitude seen and true, the Sun's, the parallactic angle.
// The tolerances are those measured for the numbers themselves
// (tests/data/README.md), with the shown rounding on top.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "csv_table.h"
#include "mars_now.h"
#include "meridian_model.h"
#include "numbers_panel.h"
#include "qt_test_support.h"
#include "reference_readings.h"

namespace kestrane {
namespace {

double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

// Each row's name (without its colon) and its text.
std::map<std::string, std::string> RowsOf(const NumbersPanel& panel) {
    std::map<std::string, std::string> rows;
    const auto* form = panel.findChild<QFormLayout*>();
    for (int i = 0; form && i < form->rowCount(); ++i) {
        const auto* name = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget());
        const auto* value = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::FieldRole)->widget());
        if (name && value) rows[name->text().chopped(1).toStdString()] = value->text().toStdString();
    }
    return rows;
}

// "20h31m47.5s"; NAN when not of that form.
double HoursOf(const std::string& text) {
    static const std::regex hms("([0-9]{2})h([0-9]{2})m([0-9]{2}\\.[0-9])s");
    std::smatch m;
    if (!std::regex_search(text, m, hms)) return NAN;
    return std::stoi(m[1]) + std::stoi(m[2]) / 60.0 + std::stod(m[3]) / 3600.0;
}

// "-25°34'02""; NAN when not of that form.
double DegreesOf(const std::string& text) {
    static const std::regex dms("([+-])([0-9]{2})\xC2\xB0([0-9]{2})'([0-9]{2})\"");
    std::smatch m;
    if (!std::regex_search(text, m, dms)) return NAN;
    const double magnitude = std::stoi(m[2]) + std::stoi(m[3]) / 60.0 + std::stoi(m[4]) / 3600.0;
    return m[1] == "-" ? -magnitude : magnitude;
}

// The numbers of a text such as "4.69°  (true 4.51°)", in order.
std::vector<double> NumbersIn(const std::string& text) {
    static const std::regex number("-?[0-9]+\\.[0-9]+");
    std::vector<double> numbers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

// The number after `label` in the Copy line.
double After(const std::string& line, const std::string& label) {
    const auto at = line.find("  " + label + " ");
    if (at == std::string::npos) return NAN;
    return std::strtod(line.c_str() + at + label.size() + 3, nullptr);
}

TEST(NumbersPanelValues, TheSkyRowsAndTheCopyLineMatchLibastro) {
    TestApplication();
    NumbersPanel panel;
    Settings settings;
    settings.preciseEphemeris = true;
    const std::vector<CsvRow> rows = ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_mars_numbers.csv");
    ASSERT_EQ(rows.size(), 240u);
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(row.Text("utc"));
        const Result<Instant> instant = InstantFromUtc(ReadingOf(row.Text("utc")));
        ASSERT_TRUE(instant) << instant.reason();
        const ObservingSite site{row.Number("latitude"), row.Number("east_longitude")};
        panel.showNumbers(ReadMarsNow(ReadingAt(settings, *instant, Zone::FixedOffset(0)), site), 15, -6);
        const auto shown = RowsOf(panel);
        const std::string line = panel.reportLine().toStdString();

        const double ra = row.Number("ra_hours"), dec = row.Number("dec"), elongation = row.Number("elongation");
        const double cosDec = std::cos(dec * M_PI / 180.0);
        const auto raArcsec = [&](double hours) { return AngleDifference(hours * 15.0, ra * 15.0) * 3600.0 * cosDec; };
        // To 0.1 s of time and 1" of arc, on 4.8" and 1.9" measured.
        EXPECT_NEAR(raArcsec(HoursOf(shown.at("Right ascension"))), 0.0, 5.75) << shown.at("Right ascension");
        EXPECT_NEAR((DegreesOf(shown.at("Declination")) - dec) * 3600.0, 0.0, 2.5) << shown.at("Declination");
        EXPECT_NEAR(raArcsec(HoursOf(line.substr(line.find(" RA ")))), 0.0, 5.75) << line;
        EXPECT_NEAR((DegreesOf(line.substr(line.find(" Dec "))) - dec) * 3600.0, 0.0, 2.5) << line;

        const std::string side = elongation < 0 ? "morning" : "evening";
        EXPECT_NEAR(NumbersIn(shown.at("Elongation")).at(0), std::fabs(elongation), 0.0021 + 0.005);
        EXPECT_NE(shown.at("Elongation").find(side), std::string::npos) << shown.at("Elongation");
        EXPECT_NEAR(After(line, "elong"), std::fabs(elongation), 0.0021 + 0.05) << line;
        EXPECT_NE(line.find("\xC2\xB0 " + side + "  mag"), std::string::npos) << line;

        // "4.69°  (true 4.51°)": seen first, then the true one.
        const std::vector<double> altitudes = NumbersIn(shown.at("Altitude (refracted)"));
        ASSERT_EQ(altitudes.size(), 2u) << shown.at("Altitude (refracted)");
        EXPECT_NEAR(altitudes[1], row.Number("altitude_geometric"), 0.0013 + 0.005);
        EXPECT_NEAR(NumbersIn(line.substr(line.find("(true "))).at(0), row.Number("altitude_geometric"), 0.0013 + 0.05);
        if (row.Number("altitude_geometric") > 2.0) {
            EXPECT_NEAR(altitudes[0], row.Number("altitude"), 0.0031 + 0.005) << "seen, with refraction";
            EXPECT_NEAR(After(line, "alt"), row.Number("altitude"), 0.0031 + 0.05) << line;
        }
        EXPECT_NEAR(NumbersIn(shown.at("Sun's altitude")).at(0), row.Number("sun_altitude"), 0.0019 + 0.005);
        EXPECT_NEAR(After(line, "Sun"), row.Number("sun_altitude"), 0.0019 + 0.05) << line;
        EXPECT_NEAR(AngleDifference(NumbersIn(shown.at("Parallactic angle")).at(0), row.Number("parallactic_angle")),
                    0.0, 0.0075 + 0.005)
            << shown.at("Parallactic angle");
        EXPECT_NEAR(AngleDifference(After(line, "q"), row.Number("parallactic_angle")), 0.0, 0.0075 + 0.05) << line;
    }
}

}  // namespace
}  // namespace kestrane
