// The apparition the model asks for: the settings' limits unless the run
// gives its own, the nights cut at the site's noon.
#include "apparition_view.h"

#include <gtest/gtest.h>

#include "named_zone.h"
#include "night_view.h"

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

// Mars Now shows the apparition its moment lies in. Just after the 2026
// conjunction the 2025 opposition is nearer than the 2027 one, and before
// the 2030 conjunction the 2031 one is nearer than 2029's.
TEST(ApparitionView, MarsNowShowsTheApparitionItsMomentLiesIn) {
    const struct {
        UtcReading date;
        int oppositionYear;
    } cases[] = {
        {{2026, 1, 17, 0, 0, 0.0}, 2027},  // the nearest is 2025-01-16
        {{2030, 5, 16, 0, 0, 0.0}, 2029},  // the nearest is 2031-05-04
        {{2027, 2, 19, 0, 0, 0.0}, 2027},  // the nearest, and it holds the date
        {{2028, 3, 17, 0, 0, 0.0}, 2027},  // the nearest is 2029-03-25, after the conjunction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.year * 10000 + c.date.month * 100 + c.date.day);
        const Instant date = *InstantFromUtc(c.date);
        const Result<Apparition> a = ViewApparitionHolding({date, std::nullopt, std::nullopt, std::nullopt}, Settings{});
        ASSERT_TRUE(a) << a.reason();
        EXPECT_EQ(a->opposition.utc.year, c.oppositionYear);
        EXPECT_GE(SecondsBetween(a->conjunctionBefore.tt, date.tt), 0.0);
        EXPECT_GE(SecondsBetween(date.tt, a->conjunctionAfter.tt), 0.0);
    }
}

// Mars Now's choice cuts the nights where the night view does: at the site's
// own zone, else at its mean solar time; none without a site.
TEST(ApparitionView, TheChoiceOfTheSettingsSite) {
    const Instant date = *InstantFromUtc({2027, 2, 19, 0, 0, 0.0});
    Settings settings;
    EXPECT_FALSE(ApparitionChoiceOf(date, settings, true).site);
    settings.siteKnown = 1;
    settings.siteLatitude = 4040;
    settings.siteLongitude = -800;
    const auto mean = ApparitionChoiceOf(date, settings, true).site;
    ASSERT_TRUE(mean);
    EXPECT_DOUBLE_EQ(mean->place.eastLongitude, -8);
    EXPECT_NEAR(mean->noon.LocalOf(date).utOffsetHours, 8 / 15.0, 1e-9);
    settings.siteZone = "Europe/Madrid";
    const auto own = ApparitionChoiceOf(date, settings, true).site;
    ASSERT_TRUE(own);
    EXPECT_EQ(own->noon.name(), "Europe/Madrid");
}

// A date picked shows that date's night, as the night view cuts it: at the
// noon of the site's own zone, however far that is from the Sun's mean hour.
TEST(ApparitionView, APickedDateShowsItsOwnNight) {
    const Zone madrid = *NamedZone("Europe/Madrid"), tokyo = *NamedZone("Asia/Tokyo");
    const struct {
        const char* name;
        ObservingSite site;
        std::optional<Zone> own;
    } sites[] = {
        {"east of its zone's meridian", {40, -10}, Zone::FixedOffset(-2)},
        {"Spain", {40.4, -8}, madrid},
        {"a zone half the world away", {40, -10}, tokyo},
        {"no zone of its own", {40, -10}, std::nullopt},
        {"polar day", {70, 20}, Zone::FixedOffset(-1)},
    };
    const LocalDate dates[] = {{2027, 2, 19}, {2027, 6, 21}, {2026, 12, 31}};
    for (const auto& s : sites) {
        const SiteZones zones = ZonesOfSite(s.site, s.own, Zone::FixedOffset(-9));
        for (const LocalDate& date : dates) {
            const Result<Instant> moment = PickedNightMoment(date, ApparitionSite{s.site, zones.noon}, zones.shown);
            ASSERT_TRUE(moment) << s.name;
            NightChoice choice;
            choice.site = s.site;
            const Result<NightRequest> night = NightRequestOf(choice, Settings{}, *moment, zones);
            ASSERT_TRUE(night) << s.name;
            EXPECT_EQ(night->date, date) << s.name << " " << date.month << "-" << date.day;
        }
    }
    // Without a site: midnight after the date on the zone shown.
    const Result<Instant> alone = PickedNightMoment({2027, 2, 19}, std::nullopt, Zone::FixedOffset(-9));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->utc.day, 19);
    EXPECT_EQ(alone->utc.hour, 15);
}

}  // namespace
}  // namespace kestrane
