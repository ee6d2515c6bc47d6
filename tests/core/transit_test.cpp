#include "transit.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace kestrane {
namespace {

TEST(MinutesToTransit, CountsDownWholeMinutes) {
    const struct {
        double degreesToTransit;
        std::optional<int> minutes;
    } cases[] = {
        {290.203406, 1190},  // 19.849 h: 19 h 50 min
        {360.0, 1477},       // 24.623 h: 24 h 37 min
        {0.01, 0},
        {0.0, 0},  // a transit right now
        {-0.001, std::nullopt},
        {360.001, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MinutesToTransit(c.degreesToTransit), c.minutes) << c.degreesToTransit;
}

TEST(ReadTransit, CountsFromTheClockReading) {
    const struct {
        std::optional<int> minutes;
        int hour, minute;
        int interval, clock;
        bool beforeMidnight;
    } cases[] = {
        {1190, 12, 0, 1190, 1910, false},  // 19 h 50 min after noon: tomorrow
        {90, 22, 29, 90, 1439, true},      // 23:59 today
        {90, 22, 30, 90, 1440, false},     // midnight counts as tomorrow
        {0, 0, 0, 0, 0, true},
        {std::nullopt, 12, 0, 0, 0, false},  // before the first update
    };
    for (const auto& c : cases) {
        const TransitReading r = ReadTransit(c.minutes, c.hour, c.minute);
        EXPECT_EQ(r.intervalMinutes, c.interval);
        EXPECT_EQ(r.clockMinutes, c.clock);
        EXPECT_EQ(r.beforeMidnight, c.beforeMidnight) << c.minutes.value_or(-1) << " at " << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace kestrane
