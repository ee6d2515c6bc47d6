// The apparition the model asks for: the settings' limits unless the run
// gives its own, the nights cut at the site's noon.
#include "apparition_view.h"

#include <gtest/gtest.h>

namespace kestrane {
namespace {

TEST(ApparitionView, TakesTheSettingsLimitsUnlessGivenItsOwn) {
    Settings settings;
    settings.siteMinimumAltitude = 40;
    settings.sunLimit = -120;
    ApparitionChoice choice{*InstantFromUtc({2027, 2, 19, 0, 0, 0.0}), std::nullopt, std::nullopt, std::nullopt};
    const ApparitionLimits fromSettings = ApparitionLimitsOf(choice, settings);
    EXPECT_EQ(fromSettings.minimumAltitude, 40);
    EXPECT_EQ(fromSettings.sunLimit, -12);
    choice.minimumAltitude = 25;
    choice.sunLimit = -3;
    const ApparitionLimits own = ApparitionLimitsOf(choice, settings);
    EXPECT_EQ(own.minimumAltitude, 25);
    EXPECT_EQ(own.sunLimit, -3);

    // Higher limits leave fewer hours on every night.
    choice.site = ApparitionSite{{35.68, 139.69}, Zone::FixedOffset(-9)};
    const Result<Apparition> low = ViewApparition(choice, settings);
    choice.minimumAltitude.reset();
    choice.sunLimit.reset();
    const Result<Apparition> high = ViewApparition(choice, settings);
    ASSERT_TRUE(low && high);
    ASSERT_EQ(low->days.size(), high->days.size());
    double lowHours = 0, highHours = 0;
    for (std::size_t k = 0; k < low->days.size(); ++k) {
        ASSERT_TRUE(low->days[k].night && high->days[k].night);
        EXPECT_LE(high->days[k].night->observableHours, low->days[k].night->observableHours + 1e-9);
        lowHours += low->days[k].night->observableHours, highHours += high->days[k].night->observableHours;
    }
    EXPECT_LT(highHours, lowHours - 100);
}

}  // namespace
}  // namespace kestrane
