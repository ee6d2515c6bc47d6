// Mars Now in time: live each second while it follows the clock and only
// then, the time control's steps and field, "Now", a planner row shown on
// the disc, the window's keys and the planner's kept choices.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <QGroupBox>

#include "help_window.h"
#include "night_chart.h"
#include "strip_map.h"
#include "mars_now_fixture.h"

namespace kestrane {
namespace {

QToolButton* ButtonNamed(QWidget* window, const QString& text) {
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == text) return b;
    return nullptr;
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
    auto* when = window->findChild<QDateTimeEdit*>("When");
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->text(), "2025-01-10 19:12");
    const QString cm = Number("C.M.");

    for (const char* step : {"+1 h", "\u22121 d", "\u22121 h"}) QTest::mouseClick(ButtonNamed(window, QString::fromUtf8(step)), Qt::LeftButton);
    EXPECT_EQ(ShownUt(), "2025-01-09 19:12:00");
    EXPECT_EQ(when->text(), "2025-01-09 19:12");
    EXPECT_NE(Number("C.M."), cm) << "Mars has turned by 24h 37m less a day";

    when->setDateTime(QDateTime(QDate(2003, 8, 27), QTime(9, 51, 0)));
    emit when->editingFinished();
    EXPECT_EQ(ShownUt(), "2003-08-27 09:51:00");
    const auto* list = window->findChild<QTreeWidget*>();
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith("2003-08-2")) << "the plan starts at the moment shown";
}

// Live, the field follows the clock only until the user types into it; what
// was typed is taken on Enter, and a field left untouched goes on following.
TEST_F(MarsNowInTime, WhatTheUserTypesOutlastsTheClockUntilEnter) {
    MarsNowWindow* window = Open();
    auto* when = window->findChild<QDateTimeEdit*>("When");
    EXPECT_EQ(window->focusWidget(), window->findChild<QTreeWidget*>()) << "not the time field";

    when->setFocus();
    emit when->editingFinished();  // left without a change
    EXPECT_TRUE(window->followsClock());
    clock.Advance(60);
    emit desktop.liveSecond();
    EXPECT_EQ(when->text(), "2025-01-10 19:13");

    when->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(when, Qt::Key_Up);
    clock.Advance(60);  // into the next minute, which the field would show
    emit desktop.liveSecond();
    EXPECT_EQ(when->text(), "2026-01-10 19:13") << "the typed year stays";
    EXPECT_EQ(ShownUt(), "2025-01-10 19:14:00") << "while the disc and the numbers go on";
    QTest::keyClick(when, Qt::Key_Return);
    EXPECT_FALSE(window->followsClock());
    EXPECT_EQ(ShownUt(), "2026-01-10 19:13:00");
}

TEST_F(MarsNowInTime, ARowsShowSetsTheDiscToItsTransit) {
    MarsNowWindow* window = Open();
    auto* list = window->findChild<QTreeWidget*>();
    ASSERT_GE(list->topLevelItemCount(), 3);
    const QString third = list->topLevelItem(2)->text(1);
    auto* show = qobject_cast<QToolButton*>(list->itemWidget(list->topLevelItem(2), 5));
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_FALSE(window->followsClock());
    EXPECT_EQ(ShownUt(), third);
    EXPECT_EQ(Number("C.M."), QString::fromUtf8("290.00\u00B0")) << "Syrtis Major on the meridian";

    // Enter on a row does the same.
    list->setCurrentItem(list->topLevelItem(0));
    const QString first = list->topLevelItem(0)->text(1);
    emit list->itemActivated(list->topLevelItem(0), 0);
    EXPECT_EQ(ShownUt(), first);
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
    press(Open(), Qt::Key_F1);
    ASSERT_NE(desktop.helpWindow(), nullptr);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    EXPECT_GT(desktop.helpWindow()->browser().verticalScrollBar()->value(), 0) << "at the section, not the top";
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
    auto* site = window->findChild<QGroupBox*>();
    site->setChecked(false);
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
    EXPECT_EQ(window->saveChartTo(QString::fromStdString(png)), std::nullopt);
    const QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.size(), QSize(2000, 1120));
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
