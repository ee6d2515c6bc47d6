// Mars Now's Save Plan read back value by value: the CSV and the calendar
// the window writes, against the plan it shows, on the site's own clock.
#include <QCheckBox>

#include "core/zone_scope.h"
#include "mars_now_fixture.h"
#include "plan_export_reference.h"

namespace kestrane {
namespace {

using namespace plan_reference;

// Santiago, whose clocks go back an hour at midnight on 3 April 2027, with
// Mare Sirenum crossing in its evenings, too low for a window in the last
// ones, and a name that needs quoting and is not ASCII (Windows-1252 in the
// file).
class SavePlanOfSantiago : public MarsNowFixture {
protected:
    SavePlanOfSantiago()
        : MarsNowFixture("SiteKnown=1\nSiteLatitude=-3345\nSiteLongitude=-7067\nSiteName=Cerro Cal\xe1n, Chile\n"
                         "SiteZone=America/Santiago\nSiteMinimumAltitude=30\nMarsNowTarget=1550\nMarsNowDays=10\n"
                         "MarsNowWithin=5\n") {
        clock.Set(MakeCivilTime(2027, 4, 1, 12, 0, 0));
        controller.TimerFired();
    }

    // What the window's files are made of, as the test expects it.
    PlanExportContext ExpectedContext(const MarsNowSession& session) const {
        return {session.planRequest(), "Mare Sirenum", session.onlyObservable(), "Cerro Cal\u00E1n, Chile"};
    }
};

QCheckBox* OnlyObservableBox(MarsNowWindow* window) {
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text().startsWith("Only observable")) return box;
    return nullptr;
}

TEST_F(SavePlanOfSantiago, TheCsvHoldsThePlanShown) {
    MarsNowWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const MarsNowSession& session = window->session();
    ASSERT_TRUE(session.plan() && *session.plan());
    const TransitPlan& plan = **session.plan();
    const ZoneScope santiago("America/Santiago");
    std::set<long> offsets;
    for (const FeatureWindow* w : WindowsOf(plan)) offsets.insert(LocalOf(w->best).tm_gmtoff);
    ASSERT_EQ(offsets.size(), 2u) << "windows on both sides of the change";
    ASSERT_LT(WindowsOf(plan).size(), plan.transits.size()) << "transits without a window";
    // Every transit, then only those with a window, as the planner's box says.
    for (const bool onlyObservable : {false, true}) {
        SCOPED_TRACE(onlyObservable ? "only observable" : "every transit");
        if (onlyObservable) OnlyObservableBox(window)->click();
        ASSERT_EQ(session.onlyObservable(), onlyObservable);
        const std::string path = scratch.File("plan.csv");
        ASSERT_EQ(window->savePlanTo(QString::fromStdString(path)), std::nullopt);
        ExpectRecordsOfPlan(plan, ExpectedContext(session), "America/Santiago", ReadFile(path));
    }
}

TEST_F(SavePlanOfSantiago, TheCalendarHoldsThePlansWindows) {
    MarsNowWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const MarsNowSession& session = window->session();
    // Saved a while after the plan was made: stamped when saved.
    clock.Advance(95);
    controller.TimerFired();
    ASSERT_TRUE(session.plan() && *session.plan());
    const Instant saved = *InstantFromUtc({2027, 4, 1, 12, 1, 35.0});
    ASSERT_NE(UnixSecond((*session.plan())->start), UnixSecond(saved));
    const std::string path = scratch.File("plan.ics");
    ASSERT_EQ(window->savePlanTo(QString::fromStdString(path)), std::nullopt);
    const ZoneScope santiago("America/Santiago");
    ExpectEventsOfPlan(**session.plan(), ExpectedContext(session), "America/Santiago", saved, ReadFile(path));
}

}  // namespace
}  // namespace kestrane
