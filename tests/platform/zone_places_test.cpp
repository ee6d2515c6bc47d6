#include "zone_places.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrane {
namespace {

TEST(ZonePlaces, ParsesTheTablesLinesAndPassesOverTheRest) {
    const std::vector<ZonePlace> places = ParseZonePlaces(
        "# a comment\n"
        "\n"
        "JP,AU\t+353916+1394441\tAsia/Tokyo\tEyre Bird Observatory\n"
        "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
        "XX\t+9999+99999\tBad/Coordinates\n"
        "XX\t+3500\tNo/Longitude\n"
        "XX\t+3560+13900\tBad/Minutes\n"
        "US\t+211825-1575130\tPacific/Honolulu\tHawaii");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].city, "Tokyo");
    EXPECT_EQ(places[0].zone, "Asia/Tokyo");
    EXPECT_NEAR(places[0].latitude, 35 + 39 / 60.0 + 16 / 3600.0, 1e-9);
    EXPECT_NEAR(places[0].eastLongitude, 139 + 44 / 60.0 + 41 / 3600.0, 1e-9);
    EXPECT_EQ(places[1].city, "Buenos Aires");
    EXPECT_EQ(places[1].comment, "Buenos Aires (BA, CF)");
    EXPECT_NEAR(places[1].latitude, -(34 + 36 / 60.0), 1e-9);
    EXPECT_NEAR(places[1].eastLongitude, -(58 + 27 / 60.0), 1e-9);
    EXPECT_EQ(places[2].zone, "Pacific/Honolulu");
    EXPECT_NEAR(places[2].eastLongitude, -(157 + 51 / 60.0 + 30 / 3600.0), 1e-9);
}

TEST(ZonePlaces, TheSystemsTableHasTokyo) {
    const Result<std::vector<ZonePlace>> places = ReadZonePlaces();
    ASSERT_TRUE(places) << places.reason();
    const auto tokyo = std::find_if(places->begin(), places->end(), [](const ZonePlace& p) { return p.city == "Tokyo"; });
    ASSERT_NE(tokyo, places->end());
    EXPECT_EQ(tokyo->zone, "Asia/Tokyo");
    EXPECT_NEAR(tokyo->latitude, 35.65, 0.01);
    EXPECT_NEAR(tokyo->eastLongitude, 139.74, 0.01);
}

}  // namespace
}  // namespace kestrane
