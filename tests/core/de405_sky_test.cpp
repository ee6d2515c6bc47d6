// Mars' altitudes and its rise and set on grazing nights against JPL's DE405
// with a reduction written apart (tests/data/de405_mars_sky.csv, made by
// tests/data/make_de405_sky.py; tests/data/README.md). Tolerances are the
// worst differences measured, rounded up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "csv_table.h"
#include "observing_night.h"
#include "sky_altitude.h"
#include "zone.h"

namespace kestrane {
namespace {

Instant UtcOf(const std::string& text) {
    UtcReading r{0, 1, 1, 0, 0, 0};
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &r.year, &r.month, &r.day, &r.hour, &r.minute, &r.second), 6)
        << text;
    return *InstantFromUtc(r);
}

std::vector<CsvRow> Rows(const std::string& kind) {
    std::vector<CsvRow> rows;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/de405_mars_sky.csv"))
        if (kind == "rise or set" ? row.Text("kind") == "rise" || row.Text("kind") == "set" : row.Text("kind") == kind)
            rows.push_back(row);
    return rows;
}

ObservingSite SiteOf(const CsvRow& row) { return {row.Number("latitude"), row.Number("east_longitude")}; }

TEST(SkyAgainstDe405, TheAltitudesAreTopocentric) {
    // The geocentric column shows what the parallax is worth at each row, so
    // a tolerance well under it proves the parallax is there.
    const std::vector<CsvRow> rows = Rows("altitude");
    ASSERT_GE(rows.size(), 40u);
    double worst = 0, largestParallax = 0;
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(row.Text("utc"));
        const SkyAltitudes sky = AltitudesAt(UtcOf(row.Text("utc")), SiteOf(row));
        worst = std::max(worst, std::fabs(sky.marsGeometric - row.Number("topocentric_altitude")));
        largestParallax =
            std::max(largestParallax, std::fabs(row.Number("geocentric_altitude") - row.Number("topocentric_altitude")));
    }
    std::printf("worst altitude %.2f\", largest parallax %.2f\"\n", worst * 3600, largestParallax * 3600);
    EXPECT_GT(largestParallax * 3600, 15.0);
    EXPECT_LT(worst * 3600, 0.3);  // 0.22"
}

Result<Night> NightOf(const CsvRow& row) {
    NightRequest request;
    std::sscanf(row.Text("night").c_str(), "%d-%d-%d", &request.date.year, &request.date.month, &request.date.day);
    request.site = SiteOf(row);
    return ComputeNight(request, MeanSolarTimeZone(request.site.eastLongitude));
}

std::string Where(const CsvRow& row) {
    return row.Text("kind") + " in the night of " + row.Text("night") + " at " + row.Text("latitude") + ", " +
           row.Text("east_longitude");
}

TEST(SkyAgainstDe405, MarsRisesAndSetsOnTimeOnGrazingNights) {
    // Where Mars' lowest or highest point of the night lies within a degree
    // or two of the horizon, the altitude changes slowly and an error in it
    // becomes minutes; the parallax alone moves these by up to 99 s. A row
    // without a time is a crossing only the geocentric altitude makes.
    const std::vector<CsvRow> rows = Rows("rise or set");
    ASSERT_GE(rows.size(), 20u);
    double worst = 0;
    int grazing = 0, parallaxOnly = 0;
    for (const CsvRow& row : rows) {
        SCOPED_TRACE(Where(row));
        const Result<Night> night = NightOf(row);
        ASSERT_TRUE(night) << night.reason();
        const NightEvent& event = row.Text("kind") == "rise" ? night->mars.rise : night->mars.set;
        if (row.Text("utc").empty()) {
            EXPECT_FALSE(event.at) << "a crossing that the parallax takes away";
            ++parallaxOnly;
            continue;
        }
        ASSERT_TRUE(event.at);
        worst = std::max(worst, std::fabs(SecondsBetween(UtcOf(row.Text("utc")).tt, event.at->tt)));
        if (std::fabs(row.Number("extreme_altitude") + 34.0 / 60) < 2.0) ++grazing;
    }
    std::printf("worst rise or set %.2f s\n", worst);
    EXPECT_GE(grazing, 16);
    EXPECT_GE(parallaxOnly, 2);
    EXPECT_LT(worst, 1.0);  // 0.29 s; without the parallax 99 s
}

TEST(SkyAgainstDe405, NoRiseOrSetOnANightMarsOnlyGrazes) {
    // At -64.6, -10.4 on 2033-05-19 Mars comes within 16" of the level and
    // stays above it: no set, no rise.
    int nights = 0;
    const std::vector<CsvRow> crossings = Rows("rise or set");
    for (const CsvRow& extreme : Rows("extreme")) {
        const bool crosses = std::any_of(crossings.begin(), crossings.end(), [&](const CsvRow& c) {
            return c.Text("night") == extreme.Text("night") && c.Text("latitude") == extreme.Text("latitude") &&
                   c.Text("east_longitude") == extreme.Text("east_longitude");
        });
        if (crosses) continue;
        SCOPED_TRACE(Where(extreme));
        const Result<Night> night = NightOf(extreme);
        ASSERT_TRUE(night) << night.reason();
        EXPECT_FALSE(night->mars.rise.at);
        EXPECT_FALSE(night->mars.set.at);
        ++nights;
    }
    EXPECT_GE(nights, 1);
}

}  // namespace
}  // namespace kestrane
