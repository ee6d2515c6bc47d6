// Local readings and instants, both ways, in the zones where the clocks skip
// or repeat: the computer's zone data (tzdata) is the outside authority.
#include "zone.h"

#include <gtest/gtest.h>

#include "reading_text.h"

namespace kestrane {
namespace {


// A fixed offset reads every instant back to the reading it came from, even
// one of a fraction of a second, so the classic method sees the same clock.
TEST(Zone, AFixedOffsetRoundTrips) {
    for (const double hours : {0.0, 5.0, -9.5, 0.1, -0.1, 12.345678901234567, 23.999999}) {
        SCOPED_TRACE(hours);
        const Zone zone = Zone::FixedOffset(hours);
        const CivilTime local = MakeCivilTime(2003, 8, 27, 10, 0, 0);
        const Result<Instant> instant = zone.InstantOf(local);
        ASSERT_TRUE(instant);
        const LocalReading back = zone.LocalOf(*instant);
        EXPECT_EQ(Text(back.clock), Text(local));
        EXPECT_EQ(back.utOffsetHours, hours);
    }
}

}  // namespace
}  // namespace kestrane

namespace kestrane {
namespace {

TEST(Zone, TheComputersZoneIsNamedWithItsOffsetToUt) {
    const struct {
        const char* name;
        int secondsEast;
        const char* text;
    } cases[] = {
        {"Asia/Tokyo", 9 * 3600, "Asia/Tokyo, UT+9:00"},
        {"America/New_York", -5 * 3600, "America/New_York, UT-5:00"},
        {"Asia/Kathmandu", 5 * 3600 + 45 * 60, "Asia/Kathmandu, UT+5:45"},
        {"America/St_Johns", -(3 * 3600 + 30 * 60), "America/St_Johns, UT-3:30"},
        {"UTC", 0, "UTC, UT+0:00"},
        {"", 3600, "UT+1:00"},  // a zone without a name
    };
    for (const auto& c : cases) EXPECT_EQ(ComputerZoneText(c.name, c.secondsEast), c.text) << c.name;
}

}  // namespace
}  // namespace kestrane
