// The apparition's events against libastro's and DE405's (tests/data/README.md), its
// seasons and its days against the precise ephemeris they come from.
#include "apparition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "csv_table.h"
#include "mars_observation.h"
#include "observing_night.h"

namespace kestrane {
namespace {

// The accuracy an observer plans by: the almanacs print these to the minute.
constexpr double OppositionSeconds = 60, ClosestSeconds = 300, StationarySeconds = 1800;

Instant Utc(const std::string& text) {
    UtcReading r{};
    int second = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &r.year, &r.month, &r.day, &r.hour, &r.minute, &second);
    if (text.find('/') != std::string::npos) std::sscanf(text.c_str(), "%d/%d/%d", &r.year, &r.month, &r.day), r.hour = 0;
    r.second = second;
    return *InstantFromUtc(r);
}

double SecondsApart(const Instant& a, const Instant& b) { return std::fabs(SecondsBetween(a.tt, b.tt)); }

struct Reference {
    std::vector<Instant> conjunctions, stationary;
    Instant opposition, closest;
    double closestDistance = 0;
};

std::map<std::string, Reference> References(const std::string& file) {
    std::map<std::string, Reference> out;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/" + file)) {
        Reference& r = out[row.Text("seed")];
        const std::string event = row.Text("event");
        const Instant at = Utc(row.Text("utc"));
        if (event == "conjunction") r.conjunctions.push_back(at);
        if (event == "stationary") r.stationary.push_back(at);
        if (event == "opposition") r.opposition = at;
        if (event == "closest") r.closest = at, r.closestDistance = row.Number("distance_au");
    }
    return out;
}

// Two outside ephemerides: libastro, held to the accuracy an observer plans
// by, and JPL's DE405, to what was measured against it (tests/data/README.md).
TEST(Apparition, EventsAgreeWithOutsideEphemeridesFrom1990To2040) {
    struct Source {
        const char* file;
        double opposition, closest, stationary, distance;  // seconds, au
    } const sources[] = {
        {"apparition_events.csv", OppositionSeconds, ClosestSeconds, StationarySeconds, 1.2e-5},
        {"apparition_de405.csv", 3, 3.5, 110, 1e-7},
    };
    for (const Source& source : sources) {
        const auto references = References(source.file);
        ASSERT_GE(references.size(), 15u) << source.file;
        double worst[5] = {};
        for (const auto& [seed, r] : references) {
            SCOPED_TRACE(std::string(source.file) + " " + seed);
            const Result<Apparition> a = ApparitionNearest(Utc(seed), std::nullopt, {});
            ASSERT_TRUE(a) << a.reason();
            ASSERT_EQ(r.conjunctions.size(), 2u);
            ASSERT_EQ(r.stationary.size(), 2u);
            const double measured[5] = {
                SecondsApart(a->opposition, r.opposition),
                std::max(SecondsApart(a->conjunctionBefore, r.conjunctions[0]),
                         SecondsApart(a->conjunctionAfter, r.conjunctions[1])),
                SecondsApart(a->closestApproach, r.closest),
                std::max(SecondsApart(a->stationary[0], r.stationary[0]), SecondsApart(a->stationary[1], r.stationary[1])),
                std::fabs(a->closestDistance - r.closestDistance)};
            EXPECT_LT(measured[0], source.opposition);
            EXPECT_LT(measured[1], source.opposition);
            EXPECT_LT(measured[2], source.closest);
            EXPECT_LT(measured[3], source.stationary);
            EXPECT_LT(measured[4], source.distance);
            for (int i = 0; i < 5; ++i) worst[i] = std::max(worst[i], measured[i]);
        }
        std::printf("%s, worst: opposition %.1f s, conjunction %.1f s, closest %.1f s, stationary %.1f s, %.2e au\n",
                    source.file, worst[0], worst[1], worst[2], worst[3], worst[4]);
    }
}

TEST(Apparition, OrdersItsEventsAndTakesTheNearestOpposition) {
    // 2021-12-01 lies 414 days after the 2020 opposition and 374 before 2022's.
    const Result<Apparition> a = ApparitionNearest(Utc("2021-12-01 00:00:00"), std::nullopt, {});
    ASSERT_TRUE(a) << a.reason();
    EXPECT_EQ(a->opposition.utc.year, 2022);
    const auto before = [](const Instant& x, const Instant& y) { return SecondsBetween(x.tt, y.tt) > 0; };
    EXPECT_TRUE(before(a->conjunctionBefore, a->stationary[0]));
    EXPECT_TRUE(before(a->stationary[0], a->opposition));
    EXPECT_TRUE(before(a->opposition, a->stationary[1]));
    EXPECT_TRUE(before(a->stationary[1], a->conjunctionAfter));
    // Mars is nearest at closest approach.
    EXPECT_LE(a->closestDistance, ObserveMars(DaysAfter(a->closestApproach.tt, 1)).distance);
    EXPECT_LE(a->closestDistance, ObserveMars(DaysAfter(a->closestApproach.tt, -1)).distance);
    EXPECT_NEAR(a->largestDiameter, ApparentDiameterAt(a->closestDistance), 1e-12);
}

TEST(Apparition, SeasonsAndDaysBetweenTheConjunctions) {
    const Result<Apparition> a = ApparitionNearest(Utc("2020-10-13 00:00:00"), std::nullopt, {});
    ASSERT_TRUE(a) << a.reason();
    // From 2019-09-02 to 2021-10-08: Ls 90, 180, 270, 0, 90.
    ASSERT_EQ(a->seasons.size(), 5u);
    const double expected[] = {90, 180, 270, 0, 90};
    for (std::size_t i = 0; i < a->seasons.size(); ++i) {
        const SeasonStart& s = a->seasons[i];
        EXPECT_EQ(s.solarLongitude, expected[i]);
        EXPECT_NEAR(std::remainder(ObserveMars(s.at.tt).solarLongitude - s.solarLongitude, 360.0), 0, 1e-4);
        EXPECT_GT(SecondsBetween(a->conjunctionBefore.tt, s.at.tt), 0);
        EXPECT_GT(SecondsBetween(s.at.tt, a->conjunctionAfter.tt), 0);
    }
    // A day at every 0h UT from the one after the first conjunction.
    ASSERT_EQ(a->days.size(), 767u);
    EXPECT_EQ(a->days.front().at.utc.day, 3);
    EXPECT_EQ(a->days.front().at.utc.month, 9);
    for (std::size_t k = 1; k < a->days.size(); ++k)
        ASSERT_NEAR(SecondsBetween(a->days[k - 1].at.tt, a->days[k].at.tt), 86400, 1.001) << k;
    for (const ApparitionDay& day : a->days) {
        EXPECT_EQ(day.at.utc.hour, 0);
        EXPECT_FALSE(day.night);
    }
}

TEST(Apparition, DaysAgreeWithLibastro) {
    const Result<Apparition> a = ApparitionNearest(Utc("2020-10-13 00:00:00"), std::nullopt, {});
    ASSERT_TRUE(a) << a.reason();
    int checked = 0;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/apparition_events.csv")) {
        if (row.Text("event") != "day") continue;
        const Instant at = Utc(row.Text("utc"));
        for (const ApparitionDay& day : a->days) {
            if (SecondsApart(day.at, at) > 0.5) continue;
            SCOPED_TRACE(row.Text("utc"));
            // Measured: 6.1e-5 au (libastro's Mars), 0.00073", 0.00015 degrees.
            EXPECT_NEAR(day.distance, row.Number("distance_au"), 7e-5);
            EXPECT_NEAR(day.apparentDiameter, ApparentDiameterAt(row.Number("distance_au")), 0.001);
            EXPECT_NEAR(day.elongation, row.Number("elongation"), 0.0002);
            const MarsObservation o = ObserveMars(day.at.tt);
            EXPECT_NEAR(day.solarLongitude, o.solarLongitude, 1e-9);
            EXPECT_NEAR(day.subEarthLatitude, o.subEarthLatitude, 1e-9);
            EXPECT_NEAR(day.subSolarLatitude, o.subSolarLatitude, 1e-9);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5);
}

TEST(Apparition, RefusesApparitionsOutsideThePreciseYears) {
    for (const char* date : {"1900-01-05 00:00:00", "2100-12-01 00:00:00"}) {
        const Result<Apparition> a = ApparitionNearest(Utc(date), std::nullopt, {});
        ASSERT_FALSE(a) << date;
        EXPECT_NE(a.reason().find("1900 to 2100"), std::string::npos);
    }
}

}  // namespace
}  // namespace kestrane

namespace kestrane {
namespace {

// Each day's night as the night of ComputeNight has it, at a northern and a
// southern site, a day before opposition, at it and months from it.
TEST(ApparitionNights, AgreeWithTheNightOfTheSameDate) {
    struct Case {
        ObservingSite site;
        double utOffset;
    } const cases[] = {{{35.68, 139.69}, -9}, {{-33.87, 151.21}, -10}, {{64.13, -21.9}, 0}};
    for (const Case& c : cases) {
        const Zone zone = Zone::FixedOffset(c.utOffset);
        const ApparitionLimits limits{20, -9};
        const Result<Apparition> a = ApparitionNearest(Utc("2022-12-08 00:00:00"), ApparitionSite{c.site, zone}, limits);
        ASSERT_TRUE(a) << a.reason();
        for (const std::size_t k : {std::size_t{0}, std::size_t{200}, std::size_t{400}, std::size_t{460}, a->days.size() - 1}) {
            const ApparitionDay& day = a->days[k];
            SCOPED_TRACE(std::to_string(c.site.latitude) + " day " + std::to_string(k));
            ASSERT_TRUE(day.night);
            NightRequest request{{day.at.utc.year, day.at.utc.month, day.at.utc.day}, c.site, limits.minimumAltitude,
                                 limits.sunLimit, std::nullopt};
            const Result<Night> night = ComputeNight(request, zone);
            ASSERT_TRUE(night) << night.reason();
            ASSERT_EQ(day.night->transitAltitude.has_value(), night->mars.transitAltitude.has_value());
            if (night->mars.transitAltitude) {
                EXPECT_NEAR(*day.night->transitAltitude, *night->mars.transitAltitude, 1e-4);
            }
            double hours = 0;
            for (const ObservableSpan& s : night->observable) hours += SecondsBetween(s.from.tt, s.to.tt) / 3600;
            EXPECT_NEAR(day.night->observableHours, hours, 1e-4);
            ASSERT_EQ(day.night->longitudesSeen.size(), night->observable.size());
            for (std::size_t i = 0; i < night->observable.size(); ++i) {
                EXPECT_NEAR(day.night->longitudesSeen[i].from, night->observable[i].centralMeridianFrom, 1e-3);
                EXPECT_NEAR(day.night->longitudesSeen[i].to, night->observable[i].centralMeridianTo, 1e-3);
            }
        }
    }
}

}  // namespace
}  // namespace kestrane
