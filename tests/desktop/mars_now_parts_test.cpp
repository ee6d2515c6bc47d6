// Mars Now's parts on their own: the time control's steps and refusals, the
// planner's table and its Show, the numbers with and without a site, and the
// night panel's words.
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "csv_table.h"
#include "reference_plan.h"
#include "mars_now_session.h"
#include "tokyo_observer.h"
#include "night_chart.h"
#include "night_panel.h"
#include "numbers_panel.h"
#include "plan_table_model.h"
#include "planner_panel.h"
#include "qt_test_support.h"
#include "reference_readings.h"
#include "time_control.h"

namespace kestrane {
namespace {

// A session on Tokyo's settings, read at a moment of the clock.
MarsNowSession SessionAt(const Settings& settings, const UtcReading& utc) {
    // The settings go in before the reading, and the reading is made from those same settings and
    // their zone, so the session's two halves agree. The UTC reading must name a real moment,
    // since its instant is taken without a check.
    MarsNowSession session;
    session.takeSettings(settings);
    session.takeClockReading(ReadingAt(settings, *InstantFromUtc(utc), ZoneOf(settings)));
    return session;
}

// Matches the whole text and returns the first such button, or null when there is none. The tests
// click the result unchecked, so the text must be exact, down to the true minus sign U+2212 in the
// hour step.
QToolButton* Button(QWidget& parent, const QString& text) {
    for (QToolButton* b : parent.findChildren<QToolButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Qt needs its application object before any widget is made; as a fixture member it is there
// before a test's body builds its panels.
class Parts : public testing::Test {
protected:
    QApplication& application = TestApplication();
};

TEST_F(Parts, TheTimeControlStepsOnItsZoneAndSaysWhyItRefuses) {
    TimeControl control;
    QSignalSpy chosen(&control, &TimeControl::momentChosen);
    QSignalSpy back(&control, &TimeControl::followClockRequested);
    // An hour east of Greenwich (the program's offsets count hours west).
    const std::optional<Zone> vienna = Zone::FixedOffset(-1);
    const Settings settings = TokyoObserverSettings();
    const MeridianReading reading = ReadingAt(settings, *InstantFromUtc({2026, 3, 28, 1, 30, 0}), *vienna);
    // The last argument says that the control follows the clock, which is why the button that goes
    // back to the clock is disabled further down. 01:30 UT is shown as 02:30 in the field, an hour
    // ahead, while the label beside it stays in UT.
    control.showReading(reading, *vienna, true);
    EXPECT_EQ(control.findChild<QLineEdit*>("When")->text(), "2026-03-28 02:30");
    EXPECT_EQ(control.findChild<QLabel*>("WhenUt")->text(), "2026-03-28 01:30:00 UT");

    QTest::mouseClick(Button(control, "+1 d"), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(FormatReading(UtcToSecond(chosen.at(0).at(0).value<Instant>())), "2026-03-29 01:30:00");
    // The control was not shown the moment just chosen, so this step too starts from the reading
    // it last got: 01:30 on the 28th less an hour is 00:30 on the 28th, not on the 29th.
    QTest::mouseClick(Button(control, QString::fromUtf8("\u22121 h")), Qt::LeftButton);
    EXPECT_EQ(FormatReading(UtcToSecond(chosen.at(1).at(0).value<Instant>())), "2026-03-28 00:30:00");

    // A year the ephemeris does not cover: said, and nothing chosen.
    auto* field = control.findChild<QLineEdit*>("When");
    field->setFocus();
    // Selecting everything first makes the typed text replace the old date instead of being
    // inserted into it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "2150-01-01 00:00");
    QTest::keyClick(field, Qt::Key_Return);
    // Still the two steps from above: a refused entry sends no signal.
    EXPECT_EQ(chosen.count(), 2);
    const auto* problem = control.findChild<QLabel*>("WhenProblem");
    // The control itself is never shown, so isVisible would be false for each of its children;
    // isVisibleTo asks only whether the label is hidden within the control.
    EXPECT_TRUE(problem->isVisibleTo(&control));
    EXPECT_TRUE(problem->text().contains("outside 1900 to 2100")) << problem->text().toStdString();

    // Found by type alone: the step buttons are QToolButtons, which this search passes over.
    QPushButton* now = control.findChild<QPushButton*>();
    EXPECT_FALSE(now->isEnabled()) << "following already";
    control.showReading(reading, *vienna, false);
    ASSERT_TRUE(now->isEnabled());
    QTest::mouseClick(now, Qt::LeftButton);
    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(problem->isVisibleTo(&control));
}

TEST_F(Parts, ThePlannersTableShowsTheTransitsAndItsShowPicksOne) {
    const MarsNowSession session = SessionAt(TokyoObserverSettings(), {2026, 12, 20, 10, 0, 0});
    PlannerPanel panel;
    panel.resize(900, 500);
    // The panel has to be on show and large enough for the click on a row to land, and for the
    // isVisible checks at the end to mean anything.
    panel.show();
    panel.showChoices(session.settings(), session.siteZone());
    panel.showPlan(session.plan(), true, false, {});
    QTableView* table = panel.table();
    // Each transit has its row here, in the plan's order, so row 1 can be compared with
    // transits[1] below.
    ASSERT_EQ(table->model()->rowCount(), static_cast<int>((*session.plan())->transits.size()));
    for (int column : {PlanTableModel::MarsAltitude, PlanTableModel::SunAltitude, PlanTableModel::WellPlaced})
        EXPECT_FALSE(table->isColumnHidden(column));

    QSignalSpy picked(&panel, &PlannerPanel::momentPicked);
    const QRect show = table->visualRect(table->model()->index(1, PlanTableModel::Show));
    // The button is drawn in its cell and is no widget of its own, so the click goes to the
    // viewport, whose coordinates visualRect uses.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, show.center());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<Instant>().tt.jd2, (*session.plan())->transits[1].instant.tt.jd2);

    // Only observable: the rows with a window; one kept for its window says when.
    PlanTableModel model;
    model.showPlan(**session.plan(), true);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString windows = model.data(model.index(row, PlanTableModel::WellPlaced)).toString();
        EXPECT_NE(windows, QString::fromUtf8("\u2014"));
    }

    // No rows: the reason in the list's place.
    panel.showPlan(Result<TransitPlan>(TransitPlan{}), true, false, "nothing to see");
    const auto* empty = panel.findChild<QLabel*>("PlanEmpty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "nothing to see");
    EXPECT_FALSE(table->isVisible());
    // A failed plan brings its own reason, which is shown although the last argument is empty.
    panel.showPlan(Result<TransitPlan>(Failure{"a year the ephemeris cannot read"}), true, false, {});
    EXPECT_EQ(empty->text(), "a year the ephemeris cannot read");
}

// Mars' altitude in the list is the one seen, with refraction: low over
// Sydney, where refraction lifts it by 0.12 and 0.6 degrees, against
// libastro (tests/data/ephem_sky_altitudes.csv), to the decimal shown.
TEST_F(Parts, ThePlannersMarsAltitudeIsAsSeenAgainstTheOutsideValue) {
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_sky_altitudes.csv")) {
        // Higher up, refraction shrinks towards the tolerance of 0.06 degrees, and an altitude
        // without it could pass as well. A lift of 0.12 degrees is twice the tolerance, so leaving
        // it out fails.
        if (row.Number("mars_refracted") > 12) continue;
        SCOPED_TRACE(row.Text("site") + " " + row.Text("transit_utc"));
        TransitPlanRequest request = ReferencePlanRequest(row);
        request.minimumAltitude = row.Number("min_altitude");
        const Result<TransitPlan> plan = PlanTransits(request, Zone::FixedOffset(0));
        ASSERT_TRUE(plan);
        PlanTableModel model;
        // False keeps the transits without a window in the list, so a low one can still be found.
        model.showPlan(*plan, false);
        const Instant reference = *InstantFromUtc(ReadingOf(row.Text("transit_utc")));
        int shown = -1;
        // Transits of one longitude are more than a day apart, so at most one row lies within 4
        // seconds of the reference; -1 is left when none does.
        for (int r = 0; r < model.rowCount(); ++r)
            if (std::fabs(SecondsBetween(model.instantAt(r).tt, reference.tt)) < 4) shown = r;
        ASSERT_GE(shown, 0);
        // The altitude at the transit itself, before any window's.
        const QString text = model.data(model.index(shown, PlanTableModel::MarsAltitude)).toString().section(QChar(' '), 0, 0);
        // The degree sign must be the last character, because chopped(1) below drops one character
        // before the number is read.
        ASSERT_TRUE(text.endsWith(QChar(0x00B0)));
        // Half the last decimal shown, and the 0.01 degrees ours and libastro's stand apart.
        EXPECT_NEAR(text.chopped(1).toDouble(), row.Number("mars_refracted"), 0.06)
            << "geometric " << row.Number("mars_geometric");
    }
}

TEST_F(Parts, ThePlannersChoicesAreKeptOnceLeft) {
    PlannerPanel panel;
    Settings settings = TokyoObserverSettings();
    settings.marsNowWithin = 20;
    panel.showChoices(settings, std::nullopt);
    EXPECT_EQ(panel.choices().within, 20);
    // Attached only after the first filling in, so that the counts start with the edit.
    QSignalSpy changed(&panel, &PlannerPanel::choicesChanged);
    QSpinBox* within = nullptr;
    for (QSpinBox* box : panel.findChildren<QSpinBox*>())
        if (box->prefix().startsWith("within")) within = box;
    ASSERT_NE(within, nullptr);
    within->setValue(25);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(1).toBool()) << "a value being typed is not kept yet";
    // setValue changes the number but does not emit editingFinished, which Qt sends on Enter or on
    // leaving the field; the test sends it itself.
    emit within->editingFinished();
    EXPECT_TRUE(changed.at(1).at(1).toBool());
    EXPECT_EQ(changed.at(1).at(0).value<PlannerChoices>().within, 25);
    changed.clear();
    // The settings still say 20 while the box holds 25, so this really changes the value, and must
    // do so without a signal.
    panel.showChoices(settings, std::nullopt);
    EXPECT_EQ(changed.count(), 0) << "filling in is no edit";
}

TEST_F(Parts, TheNumbersShowTheSitesRowsOnlyWithASite) {
    const Settings settings = TokyoObserverSettings();
    NumbersPanel panel;
    panel.show();
    // False for a hidden row and for a name that no label starts with.
    const auto rowShown = [&](const QString& name) {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->text().startsWith(name)) return label->isVisibleTo(&panel);
        return false;
    };
    const MarsNowSession withSite = SessionAt(settings, {2026, 12, 20, 10, 0, 0});
    panel.showNumbers(withSite.marsNow(), 15, -6);
    EXPECT_TRUE(rowShown("Altitude"));
    EXPECT_TRUE(panel.reportLine().contains("CM ")) << panel.reportLine().toStdString();
    Settings nowhere = settings;
    // Only the flag is cleared; the latitude and longitude stay in the settings, so the flag alone
    // must hide the site's rows. The C.M. needs no site and stays.
    nowhere.siteKnown = 0;
    panel.showNumbers(SessionAt(nowhere, {2026, 12, 20, 10, 0, 0}).marsNow(), 15, -6);
    EXPECT_FALSE(rowShown("Altitude"));
    EXPECT_TRUE(rowShown("C.M."));
}

TEST_F(Parts, TheNightPanelShowsTheNightOrWhyNot) {
    const MarsNowSession session = SessionAt(TokyoObserverSettings(), {2026, 12, 20, 10, 0, 0});
    NightPanel panel;
    // Two checks, for the two dereferences below: that there is a night at all, and that working
    // it out succeeded.
    ASSERT_TRUE(session.night() && *session.night());
    panel.showNight(**session.night(), session.zone(), "Syrtis Major", {"Sun: sets 16:32", "Mars: rises 20:01"}, "Tokyo");
    EXPECT_TRUE(panel.hasNight());
    EXPECT_EQ(panel.findChild<QLabel*>("NightSummary")->text(), "Sun: sets 16:32\nMars: rises 20:01");
    panel.showWhy("Choose an observing site");
    EXPECT_FALSE(panel.hasNight());
    EXPECT_TRUE(panel.findChild<QLabel*>("NightSummary")->text().isEmpty());
    // The result holds the reason for a refusal and is empty after a successful save.
    EXPECT_TRUE(panel.saveChartTo("/tmp/x.svg").has_value()) << "no night, no chart";
}

}  // namespace
}  // namespace kestrane
