// What "Log this moment" starts from: the settings' site with its name and
// zone, and the observer of the latest entry.
#include <gtest/gtest.h>

#include "log_request.h"

namespace kestrane {
namespace {

TEST(LogRequest, TheMomentAtTheSettingsSiteWithItsNameAndZone) {
    const Instant at = *InstantFromUtc({2026, 12, 22, 20, 42, 0});
    Settings settings;
    EXPECT_FALSE(LogRequestAt(at, settings).site) << "no site known, none given";
    settings.siteKnown = 1;
    settings.siteLatitude = -3387;
    settings.siteLongitude = -7067;
    settings.siteName = "Cerro Cal\xE1n";  // as the settings file keeps it, in Windows-1252
    settings.siteZone = "America/Santiago";
    const LogRequest request = LogRequestAt(at, settings);
    ASSERT_TRUE(request.site);
    EXPECT_DOUBLE_EQ(request.site->latitude, -33.87);
    EXPECT_DOUBLE_EQ(request.site->eastLongitude, -70.67);
    EXPECT_EQ(request.siteName, "Cerro Calán");
    EXPECT_EQ(request.siteZone, "America/Santiago");
    EXPECT_DOUBLE_EQ(SecondsBetween(request.start.tt, at.tt), 0);
}

TEST(LogRequest, TheObserverOfTheLatestEntryWithOne) {
    const auto entry = [](int day, const char* observer) {
        LogEntry e;
        e.start = *InstantFromUtc({2026, 12, day, 21, 0, 0});
        e.fields.observer = observer;
        return e;
    };
    EXPECT_EQ(LatestObserver({}), "");
    // By their start, not their place: an import may bring older ones last.
    EXPECT_EQ(LatestObserver({entry(20, "Ana"), entry(24, "Bea"), entry(22, "Tom"), entry(25, "")}), "Bea");
}

}  // namespace
}  // namespace kestrane
