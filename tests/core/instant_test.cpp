// TAI - UTC and the J2000 orientation come from tests/data/mars_reference_values.h;
// tests/data/README.md names the sources.
#include "instant.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "data/mars_reference_values.h"

namespace kestrane {
namespace {

constexpr double TtMinusTai = 32.184;  // seconds, by definition

// Seconds TT runs ahead of the reading, the reading counted as a plain Julian date.
double TtAheadOfReading(const UtcReading& r, const TerrestrialTime& tt) {
    double djm0, djm;
    eraCal2jd(r.year, r.month, r.day, &djm0, &djm);
    const double fraction = (60.0 * (60 * r.hour + r.minute) + r.second) / ERFA_DAYSEC;
    return ((tt.jd1 - djm0 - djm) + (tt.jd2 - fraction)) * ERFA_DAYSEC;
}

TEST(TimeScale, UtcFollowsTheLeapSecondTable) {
    for (const auto& leap : reference::TaiMinusUtc) {
        const UtcReading r = {leap.year, leap.month, leap.day, 0, 0, 0};
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day);
        const Result<Instant> c = InstantFromUtc(r);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->status, TimeScaleStatus::Exact);
        EXPECT_NEAR(TtAheadOfReading(r, c->tt), TtMinusTai + leap.taiMinusUtc, 1e-6);
    }
}

TEST(TimeScale, TtRunsOnThroughTheLeapSecondOf2016) {
    // 23:59:60 is a second of its own; TT gains exactly one second at each step.
    const UtcReading readings[] = {
        {2016, 12, 31, 23, 59, 59}, {2016, 12, 31, 23, 59, 60}, {2016, 12, 31, 23, 59, 60.5}, {2017, 1, 1, 0, 0, 0}};
    const double steps[] = {1.0, 0.5, 0.5};
    for (int i = 0; i < 3; ++i) {
        const Result<Instant> a = InstantFromUtc(readings[i]);
        const Result<Instant> b = InstantFromUtc(readings[i + 1]);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        EXPECT_NEAR(SecondsBetween(a->tt, b->tt), steps[i], 1e-6) << i;
        EXPECT_EQ(a->status == TimeScaleStatus::LeapSecond, readings[i].second >= 60) << i;
    }
}

TEST(TimeScale, Before1960TheReadingIsUt1PlusDeltaT) {
    // Not eraDat's TAI - UTC = 0 (TT - UT = 32.184 s), which is 35 s wrong in 1900.
    const struct {
        UtcReading reading;
        double ttMinusUt1;  // the polynomials' constant terms, at their epochs
    } cases[] = {
        {{1900, 1, 1, 0, 0, 0}, -2.79},
        {{1920, 1, 2, 0, 0, 0}, 21.20},  // on 1 January y is still in the piece before
        {{1950, 1, 1, 0, 0, 0}, 29.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading.year);
        const Result<Instant> t = InstantFromUtc(c.reading);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->status, TimeScaleStatus::DeltaTModel);
        // The decimal year runs on with the date and is up to 0.0014 years
        // past the epoch on these days: 0.0020 s at 1.49 s a year (measured
        // 0.00205, 0.00119, 0).
        EXPECT_NEAR(TtAheadOfReading(c.reading, t->tt), c.ttMinusUt1, 0.0021);
        // Before 1960 the reading is UT1 itself.
        EXPECT_NEAR(TtAheadOfReading(c.reading, {t->ut1.jd1, t->ut1.jd2}), 0.0, 1e-6);
    }
}

TEST(TimeScale, DeltaTMeetsTheLeapSecondTableIn1960) {
    // The last UT1 second of 1959 and the first UTC second of 1960: TT should
    // step by one second. Measured: 1.0246 s.
    const Result<Instant> before = InstantFromUtc({1959, 12, 31, 23, 59, 59});
    const Result<Instant> after = InstantFromUtc({1960, 1, 1, 0, 0, 0});
    ASSERT_EQ(before->status, TimeScaleStatus::DeltaTModel);
    ASSERT_EQ(after->status, TimeScaleStatus::Exact);
    EXPECT_NEAR(SecondsBetween(before->tt, after->tt), 1.0, 0.025);
}

TEST(TimeScale, StatusesAtTheEdges) {
    const std::optional<TimeScaleStatus> None;
    const struct {
        UtcReading reading;
        std::optional<TimeScaleStatus> status;  // none: no such reading
    } cases[] = {
        {{1899, 12, 31, 23, 59, 59}, TimeScaleStatus::Unscaled},
        {{1900, 1, 1, 0, 0, 0}, TimeScaleStatus::DeltaTModel},
        {{2016, 12, 31, 23, 59, 60.999}, TimeScaleStatus::LeapSecond},
        {{2017, 1, 1, 0, 0, 0}, TimeScaleStatus::Exact},
        // Past the table's horizon, whichever ERFA release is installed.
        {{2100, 12, 31, 23, 59, 59.999}, TimeScaleStatus::Extrapolated},
        {{2101, 1, 1, 0, 0, 0}, TimeScaleStatus::Unscaled},
        {{-4800, 1, 1, 0, 0, 0}, TimeScaleStatus::Unscaled},
        {{12000, 2, 29, 0, 0, 0}, TimeScaleStatus::Unscaled},
        {{2016, 12, 30, 23, 59, 60}, None},  // no leap second that day
        {{2016, 12, 31, 23, 59, 61}, None},
        {{2016, 12, 31, 23, 58, 60}, None},  // only the last minute stretches
        {{1959, 12, 31, 23, 59, 60}, None},  // UT1 has no leap seconds
        {{2150, 12, 31, 23, 59, 60}, None},  // nor a year without a table
        {{2019, 2, 29, 12, 0, 0}, None},
        {{2200, 2, 29, 12, 0, 0}, None},
        {{2019, 13, 1, 12, 0, 0}, None},
        {{2019, 1, 1, 24, 0, 0}, None},
        {{2019, 1, 1, 12, 60, 0}, None},
        {{2019, 1, 1, 12, 0, -1}, None},
    };
    for (const auto& c : cases) {
        const UtcReading& r = c.reading;
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":" << r.minute
                                        << ":" << r.second);
        const Result<Instant> t = InstantFromUtc(r);
        ASSERT_EQ(t.ok(), c.status.has_value());
        if (t) EXPECT_EQ(t->status, *c.status);
        else EXPECT_EQ(t.reason(), "no such date and time");
    }
}

TEST(TimeScale, PastTheHorizonTheLastLeapSecondStillCounts) {
    const UtcReading r = {2100, 6, 1, 0, 0, 0};
    const Result<Instant> c = InstantFromUtc(r);
    ASSERT_EQ(c->status, TimeScaleStatus::Extrapolated);
    EXPECT_NEAR(TtAheadOfReading(r, c->tt), TtMinusTai + 37.0, 1e-6);
}

TEST(TimeScale, ClocksReadBackToTheSameInstant) {
    const struct {
        UtcReading reading;
        int roundedMinute, roundedSecond;
    } cases[] = {
        {{1910, 5, 18, 3, 4, 5.25}, 4, 5},      // UT1 with an estimated Delta T
        {{1972, 6, 30, 23, 59, 60.25}, 59, 60},  // within a leap second
        {{2025, 1, 10, 19, 12, 59.75}, 13, 0},  // rounding carries into the minute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading.year);
        const Instant given = *InstantFromUtc(c.reading);
        const Instant back = InstantAt(given.tt);
        EXPECT_LT(std::fabs(SecondsBetween(InstantFromUtc(back.utc)->tt, given.tt)), 0.001);
        EXPECT_LT(std::fabs(SecondsBetween({back.ut1.jd1, back.ut1.jd2}, {given.ut1.jd1, given.ut1.jd2})), 0.001);
        EXPECT_EQ(back.status, given.status);
        EXPECT_EQ(UtcToSecond(back).minute, c.roundedMinute);
        EXPECT_EQ(UtcToSecond(back).second, c.roundedSecond);
    }
}

}  // namespace
}  // namespace kestrane
