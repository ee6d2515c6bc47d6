// Mars Now's session: the clock followed or a moment chosen, when the plan
// is made again, a transit shown that keeps the list, the window's choices,
// and the night that holds from its noon until its sunrise.
#include <gtest/gtest.h>

#include "mars_now_session.h"
#include "tokyo_observer.h"

namespace kestrane {
namespace {

MeridianReading ClockAt(const Settings& settings, const UtcReading& utc) {
    return ReadingAt(settings, *InstantFromUtc(utc), ZoneOf(settings));
}

std::vector<std::string> Listed(const MarsNowSession& session) {
    std::vector<std::string> listed;
    for (const PlannedTransit& t : (*session.plan())->transits) listed.push_back(FormatReading(UtcToSecond(t.instant)));
    return listed;
}

TEST(MarsNowSession, FollowsTheClockAndPlansAgainOnceTheFirstTransitHasPassed) {
    MarsNowSession session;
    const Settings settings = TokyoObserverSettings();
    session.takeSettings(settings);
    const auto first = session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 0}));
    EXPECT_TRUE(first.reading && first.plan && first.night);
    ASSERT_TRUE(session.plan() && *session.plan());
    const std::vector<std::string> before = Listed(session);
    ASSERT_GE(before.size(), 2u);

    const auto second = session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 1}));
    EXPECT_TRUE(second.reading);
    EXPECT_FALSE(second.plan) << "not every second";
    EXPECT_FALSE(second.night) << "the same night";

    // Past the first transit the list moves on by one.
    const Instant after = (*session.plan())->transits.front().instant;
    UtcReading later = UtcToSecond(after);
    later.second += 5;
    EXPECT_TRUE(session.takeClockReading(ReadingAt(settings, *InstantFromUtc(later), ZoneOf(settings))).plan);
    EXPECT_EQ(Listed(session).front(), before[1]);
}

TEST(MarsNowSession, AMomentChosenLeavesTheClockAndATransitShownKeepsTheList) {
    MarsNowSession session;
    const Settings settings = TokyoObserverSettings();
    session.takeSettings(settings);
    session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 0}));
    const std::vector<std::string> listed = Listed(session);
    const Instant third = (*session.plan())->transits[2].instant;

    const auto shown = session.chooseMoment(third, MarsNowSession::Plan::Keep);
    EXPECT_TRUE(shown.following && !session.followsClock());
    EXPECT_FALSE(shown.plan);
    EXPECT_EQ(Listed(session), listed) << "the first two rows stay";
    EXPECT_NEAR(session.marsNow().observation->centralMeridian, 290.0, 0.01) << "Syrtis Major on the C.M.";
    EXPECT_FALSE(session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 5})).reading) << "the clock ticks on unseen";

    // A moment typed starts the plan there.
    EXPECT_TRUE(session.chooseMoment(third).plan);
    EXPECT_EQ(Listed(session).front(), listed[2]);
    // Back to the clock, at its next reading, with the plan from it.
    EXPECT_TRUE(session.followClock().following);
    const auto back = session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 6}));
    EXPECT_TRUE(back.reading && back.plan);
    EXPECT_EQ(Listed(session), listed);
}

TEST(MarsNowSession, ChoicesReplanOnlyWhenThePlanDependsOnThem) {
    MarsNowSession session;
    Settings settings = TokyoObserverSettings();
    session.takeSettings(settings);
    session.takeClockReading(ClockAt(settings, {2026, 12, 20, 10, 0, 0}));
    ObserverChoices choices = ObserverChoicesOf(session.settings());
    choices.northUp = 1;
    const auto turned = session.takeChoices(choices);
    EXPECT_TRUE(turned.reading);
    EXPECT_FALSE(turned.plan) << "the disc's turn is no matter for the plan";
    choices.within = 10;
    EXPECT_TRUE(session.takeChoices(choices).plan);
    EXPECT_DOUBLE_EQ(session.planRequest().withinDegrees, 10);
    EXPECT_DOUBLE_EQ(session.nightRequest().target->withinDegrees, 10) << "the night's windows too";
    EXPECT_FALSE(session.takeChoices(choices).reading) << "nothing changed";
    // A hand-edited within out of range reads as the default.
    settings.marsNowWithin = 500;
    session.takeSettings(settings);
    EXPECT_DOUBLE_EQ(session.planRequest().withinDegrees, 30);
}

TEST(MarsNowSession, TheNightHoldsFromItsNoonUntilItsSunrise) {
    MarsNowSession session;
    const Settings settings = TokyoObserverSettings();
    session.takeSettings(settings);
    // 2026-12-20 in Tokyo: 20:00 local is 11:00 UT; sunrise about 06:45 local.
    session.takeClockReading(ClockAt(settings, {2026, 12, 20, 11, 0, 0}));
    ASSERT_TRUE(session.night() && *session.night());
    const LocalDate date = session.nightRequest().date;
    EXPECT_EQ(date.day, 20);
    session.chooseMoment(*InstantFromUtc({2026, 12, 20, 20, 0, 0}), MarsNowSession::Plan::Keep);  // 05:00 local
    EXPECT_EQ(session.nightRequest().date.day, 20) << "before sunrise, still that night";
    const auto morning = session.chooseMoment(*InstantFromUtc({2026, 12, 21, 0, 0, 0}), MarsNowSession::Plan::Keep);
    EXPECT_TRUE(morning.night) << "09:00 local: the coming night";
    EXPECT_EQ(session.nightRequest().date.day, 21);

    // Without a site there is no night.
    Settings nowhere = settings;
    nowhere.siteKnown = 0;
    session.takeSettings(nowhere);
    ASSERT_TRUE(session.night());
    EXPECT_FALSE(session.night()->ok());
}

}  // namespace
}  // namespace kestrane
