// Spans that run into the end of their range: an observable span, a feature
// window and the night's spans end where they truly end, as a scan of the
// same altitudes and meridian at 10-second steps finds them, and are cut
// exactly at the range's end when they run on past it; never where a search
// step happened to stop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "feature_window.h"
#include "mars_observation.h"
#include "observing_night.h"
#include "zone.h"

namespace kestrane {
namespace {

constexpr double Step = 10;  // seconds

Instant At(const UtcReading& utc) { return *InstantFromUtc(utc); }

// The last instant from `from` on, in steps, at which `holds` still holds.
Instant ScanToEnd(const Instant& from, double seconds, const std::function<bool(const Instant&)>& holds) {
    Instant last = from;
    for (double s = 0; s <= seconds; s += Step) {
        const Instant t = InstantAfter(from, s);
        if (!holds(t)) break;
        last = t;
    }
    return last;
}

bool Observable(const Instant& t, const ObservingSite& site, double minimumAltitude, double sunLimit) {
    const SkyAltitudes sky = AltitudesAt(t, site);
    return sky.mars >= minimumAltitude && sky.sun < sunLimit;
}

double Seconds(const Instant& a, const Instant& b) { return SecondsBetween(a.tt, b.tt); }

struct Case {
    const char* name;
    ObservingSite site;
    UtcReading from;
};
// Evenings and mornings where a span ends within a day: Mars setting, the
// Sun rising, in both hemispheres.
const Case Cases[] = {
    {"Tokyo", {35.68, 139.69}, {2026, 12, 20, 6, 0, 0}},
    {"New York", {40.71, -74.01}, {2026, 12, 18, 20, 0, 0}},
    {"Santiago", {-33.87, -70.67}, {2026, 12, 18, 22, 0, 0}},
    {"Tromso", {69.65, 18.96}, {2027, 1, 20, 12, 0, 0}},
};

TEST(SpanEnds, AnObservableSpanEndsWhereTheSkyEndsItAndIsCutAtTheRangesEnd) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const Instant from = At(c.from);
        const auto wide = ObservableSpansBetween(from, InstantAfter(from, 86400), c.site, 15, -6);
        ASSERT_TRUE(wide.ok());
        ASSERT_FALSE(wide->empty());
        const ObservableSpan& span = wide->front();
        ASSERT_GT(Seconds(span.from, span.to), 1200) << "a span to work with";
        const auto observable = [&](const Instant& t) { return Observable(t, c.site, 15, -6); };
        // The true end, from a scan of the same altitudes.
        const Instant scanned = ScanToEnd(InstantAfter(span.to, -600), 1200, observable);
        EXPECT_NEAR(Seconds(scanned, span.to), 0, Step) << "the wide search's end";

        // A range that stops 90 s after the end, and one that stops 90 s before it.
        for (const double beyond : {90.0, -90.0, 2.0}) {
            SCOPED_TRACE(beyond);
            const Instant stop = InstantAfter(span.to, beyond);
            const auto cut = ObservableSpansBetween(InstantAfter(span.from, 60), stop, c.site, 15, -6);
            ASSERT_TRUE(cut.ok());
            ASSERT_EQ(cut->size(), 1u);
            if (beyond > 0) EXPECT_NEAR(Seconds(cut->front().to, span.to), 0, 1) << "its true end";
            else EXPECT_EQ(Seconds(cut->front().to, stop), 0) << "exactly the range's end";
            EXPECT_EQ(Seconds(cut->front().from, InstantAfter(span.from, 60)), 0) << "begun at the range's start";
            // The meridian at the end is the end's own.
            EXPECT_NEAR(std::remainder(cut->front().centralMeridianTo - CentralMeridianOf(LocateMars(cut->front().to.tt)), 360), 0,
                        1e-9);
        }
    }
}

TEST(SpanEnds, AWindowEndsWhereTheTargetLeavesReachOrWhereItsSpanEnds) {
    const ObservingSite tokyo{35.68, 139.69};
    const Instant from = At({2026, 12, 20, 6, 0, 0});
    const auto spans = ObservableSpansBetween(from, InstantAfter(from, 86400), tokyo, 15, -6);
    ASSERT_TRUE(spans.ok() && !spans->empty());
    const ObservableSpan whole = spans->front();
    // A target crossing the C.M. in the middle of the span, within ±20°.
    const Instant middle = InstantAfter(whole.from, 0.5 * Seconds(whole.from, whole.to));
    const FeatureTarget target{CentralMeridianOf(LocateMars(middle.tt)), 20};
    const auto distance = [&](const Instant& t) {
        return std::fabs(std::remainder(CentralMeridianOf(LocateMars(t.tt)) - target.westLongitude, 360.0));
    };
    const auto windows = FeatureWindowsIn({whole}, target, tokyo);
    ASSERT_TRUE(windows.ok());
    ASSERT_EQ(windows->size(), 1u);
    const FeatureWindow& w = windows->front();
    const bool insideSpan = Seconds(w.to, whole.to) > 1;
    if (insideSpan) {
        // The target leaves reach: the scan of the meridian agrees.
        const Instant scanned = ScanToEnd(InstantAfter(w.to, -600), 1200, [&](const Instant& t) { return distance(t) <= 20; });
        EXPECT_NEAR(Seconds(scanned, w.to), 0, Step);
    }
    // The same span cut short before the window ends: the window ends with it, exactly.
    ObservableSpan cut = whole;
    cut.to = InstantAfter(w.to, -300);
    const auto shorter = FeatureWindowsIn({cut}, target, tokyo);
    ASSERT_TRUE(shorter.ok());
    ASSERT_EQ(shorter->size(), 1u);
    EXPECT_EQ(Seconds(shorter->front().to, cut.to), 0);
    EXPECT_EQ(Seconds(shorter->front().from, w.from), 0) << "its start unchanged";
    EXPECT_LE(distance(shorter->front().to), 20 + 1e-6);
}

// Svalbard in the polar night of December 2026: dark at noon, so Mars'
// observable time runs across the night's end; it is cut at that noon,
// exactly, and the night's other spans end where the sky ends them.
TEST(SpanEnds, TheNightsSpansAreCutAtItsNoonAndEndWhereTheSkyEndsThem) {
    NightRequest request;
    request.date = {2026, 12, 20};
    request.site = {78.22, 15.65};
    request.minimumAltitude = 5;
    request.sunLimit = -6;
    const Result<Night> night = ComputeNight(request, Zone::FixedOffset(-1));
    ASSERT_TRUE(night.ok());
    ASSERT_FALSE(night->observable.empty());
    const auto observable = [&](const Instant& t) { return Observable(t, request.site, 5, -6); };
    EXPECT_LT(Seconds(night->observable.back().to, night->end), 1) << "a span runs into the night's end";
    for (const ObservableSpan& span : night->observable) {
        SCOPED_TRACE(Seconds(night->begin, span.to));
        if (Seconds(span.to, night->end) < 1) {
            EXPECT_EQ(Seconds(span.to, night->end), 0) << "cut at the night's end, exactly";
            EXPECT_TRUE(observable(InstantAfter(night->end, -Step))) << "and still observable up to it";
            continue;
        }
        const Instant scanned = ScanToEnd(InstantAfter(span.to, -600), 1200, observable);
        EXPECT_NEAR(Seconds(scanned, span.to), 0, Step);
    }
    EXPECT_GE(Seconds(night->begin, night->observable.front().from), 0) << "nothing before its noon";
}

}  // namespace
}  // namespace kestrane
