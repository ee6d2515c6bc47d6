// Mars Now in time: live each second while it follows the clock and only
// then, the time control's steps and field, "Now", a planner row shown on
// the disc, the window's keys and the planner's kept choices.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <QGroupBox>

#include "help_window.h"
#include "night_chart.h"
#include "strip_map.h"
#include "core/zone_scope.h"
#include "mars_now_fixture.h"

namespace kestrane {
namespace {

QToolButton* ButtonNamed(QWidget* window, const QString& text) {
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The window active and the keys in its time field, as after a click there.
QLineEdit* KeysInTimeField(MarsNowWindow* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    auto* when = window->findChild<QLineEdit*>("When");
    if (when) when->setFocus(Qt::MouseFocusReason);
    return when;
}

// All of the field's text typed anew, wherever the cursor was, then Enter.
void TypeIn(QLineEdit* when, const QString& text) {
    QTest::keyClick(when, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(when, text);
    QTest::keyClick(when, Qt::Key_Return);
}

// The reason a typed or stepped moment was refused; empty when none is shown.
QString Problem(MarsNowWindow* window) {
    const auto* label = window->findChild<QLabel*>("WhenProblem");
    return label && label->isVisibleTo(window) ? label->text() : QString();
}

class MarsNowInTime : public MarsNowFixture {};

TEST_F(MarsNowInTime, LiveEachSecondWhileOpenAndFollowingOnly) {
    EXPECT_FALSE(desktop.liveTimer().isActive()) << "closed, it costs nothing";
    MarsNowWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(desktop.liveTimer().isActive());
    EXPECT_EQ(desktop.liveTimer().interval(), 1000);
    const QString caption = desktop.window().windowTitle();

    clock.Advance(1);
    emit desktop.liveSecond();
    EXPECT_EQ(ShownUt(), "2025-01-10 19:12:01") << "a second later, not a minute";
    EXPECT_EQ(desktop.window().windowTitle(), caption) << "the icon keeps its own updates";

    QTest::mouseClick(ButtonNamed(window, "+1 d"), Qt::LeftButton);
    EXPECT_FALSE(window->followsClock());
    EXPECT_FALSE(desktop.liveTimer().isActive()) << "a chosen moment needs no clock";
    EXPECT_EQ(ShownUt(), "2025-01-11 19:12:01");
    clock.Advance(60);
    emit desktop.timerFired();
    EXPECT_EQ(ShownUt(), "2025-01-11 19:12:01") << "the program's tick leaves the chosen moment";

    QPushButton* now = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == "N&ow") now = b;
    ASSERT_NE(now, nullptr);
    QTest::mouseClick(now, Qt::LeftButton);
    EXPECT_TRUE(desktop.liveTimer().isActive());
    emit desktop.liveSecond();
    EXPECT_EQ(ShownUt(), "2025-01-10 19:13:01") << "back on the clock";

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(desktop.liveTimer().isActive());
}

TEST_F(MarsNowInTime, StepsAndTheFieldMoveTheDiscTheNumbersAndThePlan) {
    MarsNowWindow* window = Open();
    QLineEdit* when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->text(), "2025-01-10 19:12");
    const QString cm = Number("C.M.");

    for (const char* step : {"+1 h", "\u22121 d", "\u22121 h"}) QTest::mouseClick(ButtonNamed(window, QString::fromUtf8(step)), Qt::LeftButton);
    EXPECT_EQ(ShownUt(), "2025-01-09 19:12:00");
    EXPECT_EQ(when->text(), "2025-01-09 19:12");
    EXPECT_NE(Number("C.M."), cm) << "Mars has turned by 24h 37m less a day";

    TypeIn(when, "2003-08-27 09:51");
    EXPECT_EQ(ShownUt(), "2003-08-27 09:51:00");
    ASSERT_GT(PlanRows(), 0);
    EXPECT_TRUE(PlanCell(0, 0).startsWith("2003-08-2")) << "the plan starts at the moment shown";
}

// Live, the field follows the clock only until the user types into it; what
// was typed is taken on Enter, and a field left untouched goes on following.
TEST_F(MarsNowInTime, WhatTheUserTypesOutlastsTheClockUntilEnter) {
    MarsNowWindow* window = Open();
    QTableView* list = PlanList();
    EXPECT_EQ(window->focusWidget(), list) << "not the time field";

    QLineEdit* when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    list->setFocus(Qt::TabFocusReason);  // left without a change
    EXPECT_TRUE(window->followsClock());
    clock.Advance(60);
    emit desktop.liveSecond();
    EXPECT_EQ(when->text(), "2025-01-10 19:13");

    when->setFocus(Qt::MouseFocusReason);
    when->setSelection(0, 4);
    QTest::keyClicks(when, "2026");  // over the year alone
    clock.Advance(60);  // into the next minute, which the field would show
    emit desktop.liveSecond();
    EXPECT_EQ(when->text(), "2026-01-10 19:13") << "the typed year stays";
    EXPECT_EQ(ShownUt(), "2025-01-10 19:14:00") << "while the disc and the numbers go on";
    QTest::keyClick(when, Qt::Key_Return);
    EXPECT_FALSE(window->followsClock());
    EXPECT_EQ(ShownUt(), "2026-01-10 19:13:00");
}

// A date and time is taken whole, as typed; one that names no moment the
// window can show is refused with why, and stays in the field to be corrected.
TEST_F(MarsNowInTime, ATypedDateAndTimeIsTakenWholeOrRefusedWithWhy) {
    MarsNowWindow* window = Open();
    QLineEdit* when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    const struct {
        const char* typed;
        const char* ut;     // the moment shown after; none: refused, the moment unchanged
        const char* field;  // the field after
        const char* why;    // the start of the reason given
    } cases[] = {
        {"2020-06-01 12:00", "2020-06-01 12:00:00", "2020-06-01 12:00", nullptr},  // a year no section swallows
        {"2020-11-01 12:00", "2020-11-01 12:00:00", "2020-11-01 12:00", nullptr},
        {"2020-11-01 12:00:30", "2020-11-01 12:00:30", "2020-11-01 12:00", nullptr},  // the field to the minute
        {"2020-6-1 9:05", "2020-06-01 09:05:00", "2020-06-01 09:05", nullptr},
        {"2100-12-31 23:59:59", "2100-12-31 23:59:59", "2100-12-31 23:59", nullptr},
        {"2027-02-30 12:00", nullptr, "2027-02-30 12:00", "There is no 2027-02-30 on the calendar."},
        {"2027-01-31 24:00", nullptr, "2027-01-31 24:00", "24:00 is not a time of day."},
        {"2027-01-31", nullptr, "2027-01-31", "Type the date and time as 2027-03-28 21:30"},
        {"1899-12-31 23:59", nullptr, "1899-12-31 23:59", "1899-12-31 23:59:00 is outside 1900 to 2100"},
        {"2101-01-01 00:00", nullptr, "2101-01-01 00:00", "2101-01-01 00:00:00 is outside 1900 to 2100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        when->setCursorPosition(6);  // in the month: the whole text is taken anyway
        const QString before = ShownUt();
        TypeIn(when, c.typed);
        EXPECT_EQ(ShownUt(), c.ut ? QString(c.ut) : before);
        EXPECT_EQ(when->text(), c.field);
        if (c.why) EXPECT_TRUE(Problem(window).startsWith(c.why)) << Problem(window).toStdString();
        else EXPECT_EQ(Problem(window), "");
    }
}

TEST_F(MarsNowInTime, ARowsShowSetsTheDiscToItsTransit) {
    MarsNowWindow* window = Open();
    window->resize(1000, 700);
    window->show();
    ASSERT_GE(PlanRows(), 3);
    QStringList listed;
    for (int row = 0; row < PlanRows(); ++row) listed << PlanCell(row, 1);
    const QString third = PlanCell(2, 1);
    ClickShow(2);
    EXPECT_FALSE(window->followsClock());
    EXPECT_EQ(ShownUt(), third);
    EXPECT_EQ(Number("C.M."), QString::fromUtf8("290.00\u00B0")) << "Syrtis Major on the meridian";
    QStringList after;
    for (int row = 0; row < PlanRows(); ++row) after << PlanCell(row, 1);
    EXPECT_EQ(after, listed) << "the list stays as it was";

    // Enter on a row does the same.
    QTableView* list = PlanList();
    list->setCurrentIndex(list->model()->index(0, 0));
    emit list->activated(list->model()->index(0, 0));
    EXPECT_EQ(ShownUt(), listed[0]);
}

TEST_F(MarsNowInTime, EscapeAndCtrlWCloseF1OpensHelpAtMarsNow) {
    // Keys as the user types them: to the widget with the focus, in the active window.
    const auto press = [](MarsNowWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key, modifiers);
    };
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_W, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
        MarsNowWindow* window = Open();
        press(window, key, modifiers);
        EXPECT_FALSE(window->isVisible()) << QKeySequence(key | modifiers).toString().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With an edit in the time field, Esc gives it up, a refused one with its
    // reason, and the window stays; the next Esc closes it.
    MarsNowWindow* window = Open();
    QLineEdit* when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    const QString shown = when->text();
    for (const bool entered : {false, true}) {
        SCOPED_TRACE(entered ? "refused" : "typed");
        QTest::keyClick(when, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(when, "2027-02-30 12:00");
        if (entered) QTest::keyClick(when, Qt::Key_Return);
        EXPECT_EQ(Problem(window).isEmpty(), !entered);
        press(window, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(when->text(), shown);
        EXPECT_EQ(Problem(window), "");
        EXPECT_TRUE(window->followsClock());
    }
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    window = Open();
    when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    QTest::keyClicks(when, "9");
    press(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible()) << "Ctrl+W with an edit pending";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    press(Open(), Qt::Key_F1);
    ASSERT_NE(desktop.helpWindow(), nullptr);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    EXPECT_GT(desktop.helpWindow()->browser().verticalScrollBar()->value(), 0) << "at the section, not the top";
}

// The computer's zone, Vienna's, where the clocks skip from 02:00 to 03:00
// on 2027-03-28; set before the program reads it.
struct InVienna {
    ZoneScope zone{"Europe/Vienna"};
};
class MarsNowInVienna : private InVienna, public MarsNowFixture {
protected:
    MarsNowInVienna() : MarsNowFixture("SystemTimeZone=1\n") {}
};

TEST_F(MarsNowInVienna, ATypedTimeTheClocksSkipIsRefusedWithTheZonesReason) {
    MarsNowWindow* window = Open();
    QLineEdit* when = KeysInTimeField(window);
    ASSERT_NE(when, nullptr);
    const QString shown = ShownUt();
    EXPECT_EQ(shown, "2025-01-10 18:12:00") << "Vienna's winter time, UT+1";
    TypeIn(when, "2027-03-28 02:30");
    EXPECT_EQ(ShownUt(), shown);
    EXPECT_TRUE(window->followsClock());
    EXPECT_EQ(when->text(), "2027-03-28 02:30") << "not moved to 03:30; kept to be corrected";
    EXPECT_TRUE(Problem(window).contains("the clocks skip it when summer time begins")) << Problem(window).toStdString();
    clock.Advance(60);
    emit desktop.liveSecond();
    EXPECT_EQ(when->text(), "2027-03-28 02:30") << "the clock leaves the refused text alone";

    TypeIn(when, "2027-03-28 03:30");
    EXPECT_EQ(ShownUt(), "2027-03-28 01:30:00") << "summer time, UT+2";
    EXPECT_EQ(Problem(window), "");
}

TEST_F(MarsNowInTime, ThePlannersChoicesAreKept) {
    const auto planner = [](MarsNowWindow* window) {
        QDoubleSpinBox* longitude = nullptr;
        QSpinBox* days = nullptr;
        for (QDoubleSpinBox* spin : window->findChildren<QDoubleSpinBox*>())
            if (spin->maximum() == 360) longitude = spin;
        for (QSpinBox* spin : window->findChildren<QSpinBox*>())
            if (spin->suffix().contains("days")) days = spin;
        return std::pair{longitude, days};
    };
    MarsNowWindow* window = Open();
    auto [longitude, days] = planner(window);
    ASSERT_TRUE(longitude && days);
    EXPECT_DOUBLE_EQ(longitude->value(), 290.0) << "Syrtis Major by default";
    longitude->setValue(18.5);
    emit longitude->editingFinished();
    days->setValue(30);  // left without leaving the field: closing keeps it
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const Settings stored = SettingsFile(iniPath).Load().settings;
    EXPECT_EQ(stored.marsNowTarget, 185);
    EXPECT_EQ(stored.marsNowDays, 30);
    std::tie(longitude, days) = planner(Open());
    EXPECT_DOUBLE_EQ(longitude->value(), 18.5);
    EXPECT_EQ(days->value(), 30);
}

// Tokyo on the night of 2026-12-22, when Syrtis Major crosses at 21:42 UT
// with the Sun not yet down, and is well placed an hour before.
class MarsNowAtNight : public MarsNowFixture {
protected:
    MarsNowAtNight() : MarsNowFixture("SiteKnown=1\nSiteLatitude=3568\nSiteLongitude=13977\nSiteMinimumAltitude=15\n") {
        clock.Set(MakeCivilTime(2026, 12, 22, 12, 0, 0));  // UT+0 in the file: 21:00 in Tokyo
        controller.TimerFired();
    }
};

TEST_F(MarsNowAtNight, TheChartTheMapAndTheSummaryFollowTheMomentShown) {
    MarsNowWindow* window = Open();
    auto* chart = window->findChild<NightChart*>();
    auto* strip = window->findChild<StripMap*>();
    ASSERT_TRUE(chart && strip);
    ASSERT_TRUE(chart->hasNight());
    ASSERT_FALSE(strip->bands().empty()) << "Mars is observable in the evening";
    // Observable until civil dawn, at C.M. 284: Syrtis Major (290 W) is
    // just past the band, Mare Tyrrhenum well inside it.
    bool tyrrhenum = false, syrtis = false;
    for (const LongitudeBand& band : strip->bands()) {
        tyrrhenum = tyrrhenum || InBand(band, 250);
        syrtis = syrtis || InBand(band, 290);
    }
    EXPECT_TRUE(tyrrhenum);
    EXPECT_FALSE(syrtis);
    QLabel* summary = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text().startsWith("Sun: sets")) summary = label;
    ASSERT_NE(summary, nullptr);
    // Its transit at 21:42 UT is too late (the Sun at -1.7), but the window
    // before it is not; the best moment is the window's end, at civil dawn.
    EXPECT_TRUE(summary->text().contains("Syrtis Major well placed: 19:39\u201321:19, best 21:19"))
        << summary->text().toStdString();

    // A click in the chart's middle picks that moment.
    chart->resize(800, 300);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(400, 150));
    EXPECT_FALSE(window->followsClock());
    EXPECT_TRUE(ShownUt().endsWith(":00")) << "to the minute";

    // Without a site there is no night, and the chart says why.
    ClearSite();
    EXPECT_FALSE(chart->hasNight());
    EXPECT_TRUE(strip->bands().empty());
}

TEST_F(MarsNowAtNight, SaveChartWritesSvgAndPng) {
    MarsNowWindow* window = Open();
    const std::string svg = scratch.File("night.svg"), png = scratch.File("night.png");
    EXPECT_EQ(window->saveChartTo(QString::fromStdString(svg)), std::nullopt);
    const std::string text = ReadFile(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("Mars through the night"), std::string::npos);
    // The file carries the summary and names the site and the zone, in its text.
    for (const char* carried : {"Sun: sets", "Mars: rises", "well placed", "The night of", "local times in UTC"})
        EXPECT_NE(text.find(carried), std::string::npos) << carried;
    EXPECT_EQ(window->saveChartTo(QString::fromStdString(png)), std::nullopt);
    const QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.width(), 2000);
    EXPECT_GT(picture.height(), 1120) << "the summary below the chart and the map";
    const auto refused = window->saveChartTo(QString::fromStdString(scratch.File("no/such/folder/night.svg")));
    ASSERT_TRUE(refused.has_value()) << "a folder that is not there";
}

TEST_F(MarsNowAtNight, SavePlanWritesTheListAsCsvAndItsWindowsAsICalendar) {
    MarsNowWindow* window = Open();
    const std::string csv = scratch.File("plan.csv"), ics = scratch.File("plan.ics");
    ASSERT_EQ(window->savePlanTo(QString::fromStdString(csv)), std::nullopt);
    const std::string table = ReadFile(csv);
    EXPECT_NE(table.find("\r\n"), std::string::npos) << "RFC 4180 line ends";
    EXPECT_NE(table.find("2026-12-22"), std::string::npos) << table;
    ASSERT_EQ(window->savePlanTo(QString::fromStdString(ics)), std::nullopt);
    const std::string calendar = ReadFile(ics);
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR", 0), 0u);
    EXPECT_NE(calendar.find("BEGIN:VEVENT"), std::string::npos);
    EXPECT_NE(calendar.find("Syrtis Major"), std::string::npos);
    EXPECT_TRUE(window->savePlanTo(QString::fromStdString(scratch.File("missing/plan.csv"))).has_value());
}

}  // namespace
}  // namespace kestrane
