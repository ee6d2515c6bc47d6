// Reference values: tests/data/night_events*.csv, XEphem's libastro (Debian's
// python3-ephem), made by tests/data/make_night_events.py; tests/data/README.md
// gives the conventions. Tolerances are the worst differences measured, rounded up.
#include "observing_night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "level_crossings.h"
#include "mars_observation.h"
#include "sky_track.h"

namespace kestrane {
namespace {

Instant Utc(int y, int mo, int d, int h, int mi, double s) { return *InstantFromUtc({y, mo, d, h, mi, s}); }

std::string UtcText(const Instant& instant) {
    const UtcReading r = UtcToSecond(instant);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute,
                  static_cast<int>(r.second));
    return text;
}

Instant FromText(const std::string& text) {
    int y, mo, d, h, mi, s;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    return Utc(y, mo, d, h, mi, s);
}

struct ReferenceNight {
    std::string site;
    ObservingSite where;
    int offsetHours = 0;
    LocalDate date;
    std::map<std::string, std::string> events;
    std::vector<std::string> observable;  // from, to, from, to, ...
};

std::vector<ReferenceNight> ReadReferenceNights() {
    // The spans judge Mars as seen: with refraction, when the program adds it.
    const bool refracted = SeenMarsAltitude(15.0) != 15.0;
    std::ifstream in(refracted ? KESTRANE_TEST_DATA_DIR "/night_events_refracted.csv"
                               : KESTRANE_TEST_DATA_DIR "/night_events.csv");
    std::vector<ReferenceNight> nights;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string site, lat, lon, offset, date, event, value;
        std::getline(fields, site, ',');
        std::getline(fields, lat, ',');
        std::getline(fields, lon, ',');
        std::getline(fields, offset, ',');
        std::getline(fields, date, ',');
        std::getline(fields, event, ',');
        std::getline(fields, value);
        if (nights.empty() || nights.back().site != site || nights.back().events.count(event)) {
            ReferenceNight n;
            n.site = site;
            n.where = {std::stod(lat), std::stod(lon)};
            n.offsetHours = std::stoi(offset);
            std::sscanf(date.c_str(), "%d-%d-%d", &n.date.year, &n.date.month, &n.date.day);
            nights.push_back(n);
        }
        if (event.rfind("observable_", 0) == 0) nights.back().observable.push_back(value);
        else nights.back().events[event] = value;
    }
    return nights;
}

// Seconds from the reference, or a mismatch message.
double Compare(const std::string& what, const std::string& expected, const NightEvent& e, std::string& mismatch) {
    if (expected == "above" || expected == "below" || expected == "none") {
        const EventAbsence want = expected == "above"   ? EventAbsence::StaysAbove
                                  : expected == "below" ? EventAbsence::StaysBelow
                                                        : EventAbsence::NotThisNight;
        if (e.at || e.absence != want) mismatch += what + ": expected " + expected + (e.at ? ", got " + UtcText(*e.at) : std::string(", got another absence")) + "\n";
        return 0;
    }
    if (!e.at) {
        mismatch += what + ": expected " + expected + ", got none\n";
        return 0;
    }
    return std::fabs(SecondsBetween(FromText(expected).tt, e.at->tt));
}

TEST(ObservingNight, AgreesWithAnIndependentEphemeris) {
    const std::vector<ReferenceNight> nights = ReadReferenceNights();
    ASSERT_EQ(nights.size(), 30u);
    double worstSun = 0, worstMars = 0, worstSpan = 0;
    for (const ReferenceNight& ref : nights) {
        SCOPED_TRACE(ref.site + " " + std::to_string(ref.date.year) + "-" + std::to_string(ref.date.month) + "-" +
                     std::to_string(ref.date.day));
        NightRequest request;
        request.date = ref.date;
        request.site = ref.where;
        request.minimumAltitude = 15;
        const Result<Night> night = ComputeNight(request, Zone::FixedOffset(-ref.offsetHours));
        ASSERT_TRUE(night.ok()) << night.reason();
        std::string mismatch;
        const auto& e = ref.events;
        const SunEvents& sun = night->sun;
        for (const auto& [name, event] : std::vector<std::pair<std::string, NightEvent>>{
                 {"sun_set", sun.set}, {"civil_dusk", sun.civilDusk}, {"nautical_dusk", sun.nauticalDusk},
                 {"astronomical_dusk", sun.astronomicalDusk}, {"astronomical_dawn", sun.astronomicalDawn},
                 {"nautical_dawn", sun.nauticalDawn}, {"civil_dawn", sun.civilDawn}, {"sun_rise", sun.rise}})
            worstSun = std::max(worstSun, Compare(name, e.at(name), event, mismatch));
        for (const auto& [name, event] : std::vector<std::pair<std::string, NightEvent>>{
                 {"mars_rise", night->mars.rise}, {"mars_transit", night->mars.transit}, {"mars_set", night->mars.set}})
            worstMars = std::max(worstMars, Compare(name, e.at(name), event, mismatch));
        EXPECT_EQ(mismatch, "");
        ASSERT_EQ(night->observable.size() * 2, ref.observable.size());
        for (std::size_t i = 0; i < night->observable.size(); ++i) {
            const ObservableSpan& span = night->observable[i];
            worstSpan = std::max(worstSpan, std::fabs(SecondsBetween(FromText(ref.observable[2 * i]).tt, span.from.tt)));
            worstSpan = std::max(worstSpan, std::fabs(SecondsBetween(FromText(ref.observable[2 * i + 1]).tt, span.to.tt)));
        }
    }
    std::printf("worst differences: Sun %.1f s, Mars %.1f s, observable spans %.1f s\n", worstSun, worstMars, worstSpan);
    // Measured: 0.6 s, 0.5 s and 0.5 s, the largest at the slow, slanting
    // crossings of the high latitudes (9.6, 9.2 and 6.6 s before the
    // altitudes took the apparent places and the parallax).
    EXPECT_LT(worstSun, 1.0);
    EXPECT_LT(worstMars, 1.0);
    EXPECT_LT(worstSpan, 1.0);
}

// The night's searches read interpolated altitudes; they must stay on the
// full model's (AltitudesAt) and on the precise central meridian.
TEST(SkyTrack, StaysOnTheFullModel) {
    const TerrestrialTime from = Utc(2026, 12, 22, 3, 0, 0).tt;
    double worstAltitude = 0, worstMeridian = 0;
    for (const ObservingSite site : {ObservingSite{35.68, 139.69}, ObservingSite{-77.85, 166.67}, ObservingSite{0, -90}}) {
        const SkyTrack track(from, 1.05, site);
        for (int i = 0; i <= 300; ++i) {
            const double t = 1.05 * i / 300;
            const SkyAltitudes full = AltitudesAt(InstantAt(track.At(t)), site);
            worstAltitude = std::max({worstAltitude, std::fabs(track.MarsGeometricAltitude(t) - full.marsGeometric),
                                      std::fabs(track.SunAltitude(t) - full.sun)});
            const double cm = CentralMeridianOf(LocateMars(track.At(t)));
            worstMeridian = std::max(worstMeridian, std::fabs(std::remainder(track.CentralMeridian(t) - cm, 360.0)));
        }
    }
    std::printf("worst interpolation: altitude %.2e, C.M. %.2e degrees\n", worstAltitude, worstMeridian);
    // Measured: 1.0e-9 and 1.3e-9 degrees.
    EXPECT_LT(worstAltitude, 2e-9);
    EXPECT_LT(worstMeridian, 2e-9);
}

TEST(LevelCrossings, FindsCrossingsAndGrazesBetweenSamples) {
    struct Case {
        const char* what;
        double peak;  // of 0.0001 - (t - peak)^2 scaled, between samples 0.3 and 0.4
        double height;
        std::size_t crossings;
    };
    for (const Case& c : std::vector<Case>{{"a graze between two samples", 0.35, 1e-4, 2},
                                           {"a peak that stays below", 0.35, -1e-4, 0},
                                           {"a graze near a sample", 0.3001, 1e-4, 2}}) {
        const auto f = [&](double t) { return c.height - (t - c.peak) * (t - c.peak); };
        const std::vector<LevelCrossing> found = LevelCrossings(f, 0.0, 1.0, 0.1, 1e-12);
        ASSERT_EQ(found.size(), c.crossings) << c.what;
        if (c.crossings == 2) {
            EXPECT_NEAR(found[0].t, c.peak - 0.01, 1e-9) << c.what;
            EXPECT_TRUE(found[0].upward);
            EXPECT_NEAR(found[1].t, c.peak + 0.01, 1e-9) << c.what;
            EXPECT_FALSE(found[1].upward);
        }
    }
    // Plain crossings, in order and each way.
    const std::vector<LevelCrossing> sine =
        LevelCrossings([](double t) { return std::sin(t); }, 1.0, 10.0, 0.25, 1e-12);
    ASSERT_EQ(sine.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sine[k].t, (k + 1) * M_PI, 1e-9);
        EXPECT_EQ(sine[k].upward, k == 1);
    }
}

TEST(ObservingNight, RefusesWhatItCannotRead) {
    // The searches reach half a day past the night's end.
    for (const LocalDate date : {LocalDate{2026, 2, 30}, LocalDate{2100, 12, 30}, LocalDate{1899, 12, 31}}) {
        NightRequest request;
        request.date = date;
        EXPECT_FALSE(ComputeNight(request, Zone::FixedOffset(0)).ok()) << date.year << "-" << date.month;
    }
}

TEST(ObservingNight, ReadsTheLastYearsOfTheEphemeris) {
    for (const LocalDate date : {LocalDate{1900, 1, 1}, LocalDate{2100, 12, 29}}) {
        NightRequest request;
        request.date = date;
        EXPECT_TRUE(ComputeNight(request, Zone::FixedOffset(0)).ok()) << date.year;
    }
}

TEST(ObservingNight, FindsNoSpanAboveAnAltitudeMarsNeverReaches) {
    NightRequest request;
    request.date = {2026, 12, 22};
    request.site = {35.68, 139.69};
    request.minimumAltitude = 70;  // Mars transits at 65.5 degrees
    request.target = FeatureTarget{290, 30};
    const Result<Night> night = ComputeNight(request, Zone::FixedOffset(-9));
    ASSERT_TRUE(night.ok());
    EXPECT_TRUE(night->observable.empty());
    EXPECT_TRUE(night->windows.empty());
    EXPECT_NEAR(*night->mars.transitAltitude, 65.5, 0.01);
}

TEST(SampleNight, SamplesEveryStepAndEndsOnTheLastInstant) {
    const Instant from = Utc(2026, 12, 22, 3, 0, 0), to = Utc(2026, 12, 23, 3, 0, 0);
    const ObservingSite tokyo{35.68, 139.69};
    const auto samples = SampleNight(from, to, tokyo, 700);
    ASSERT_TRUE(samples.ok()) << samples.reason();
    ASSERT_EQ(samples->size(), 125u);  // 86400 / 700 = 123.4: 124 steps, the last one short
    EXPECT_EQ(SecondsBetween(samples->back().time.tt, to.tt), 0);
    EXPECT_NEAR(SecondsBetween(from.tt, (*samples)[10].time.tt), 7000, 1e-3);
    const SkyAltitudes sky = AltitudesAt((*samples)[10].time, tokyo);
    EXPECT_NEAR((*samples)[10].marsAltitude, sky.mars, 1e-6);
    EXPECT_NEAR((*samples)[10].sunAltitude, sky.sun, 1e-6);
    EXPECT_FALSE(SampleNight(from, to, tokyo, 0.5).ok());
    EXPECT_FALSE(SampleNight(to, from, tokyo, 60).ok());
    EXPECT_FALSE(SampleNight(from, Utc(2026, 12, 25, 3, 0, 0), tokyo, 1).ok());  // 259200 samples
}

}  // namespace
}  // namespace kestrane
