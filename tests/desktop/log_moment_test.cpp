// "Log This Moment...": one command in both menus and in Mars Now, that logs
// the moment Mars Now shows at the settings' site, and says why when the
// log refuses it.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <QScrollBar>
#include <QTextBrowser>

#include "help_window.h"
#include "log_entry_dialog.h"
#include "log_window.h"
#include "night_vision.h"
#include "mars_now_fixture.h"
#include "tray_icon.h"
#include "window_menu.h"

namespace kestrane {
namespace {

// Drives the command that logs a moment from start to finish: from the shared actions, through the
// entry dialog, into the log on disk. The fixture points the desktop at a log in a scratch folder.
// Tests queue their replies in ModalAnswers before they start the command, because the dialogs are
// modal, and then read the log back from its file. The last test turns to the log window itself:
// how it is opened, closed, helped and coloured.
TEST(LogMomentCommand, BothMenusOfferItInTheSamePlace) {
    TestApplication();
    ProgramActions commands;
    WindowMenu window(commands);
    TrayMenu tray(commands);
    for (QMenu* menu : {static_cast<QMenu*>(&window), static_cast<QMenu*>(&tray)}) {
        const QList<QAction*> actions = menu->actions();
        const qsizetype marsNow = actions.indexOf(commands.marsNow);
        ASSERT_GE(marsNow, 0);
        EXPECT_EQ(actions.indexOf(commands.logMoment), marsNow + 1);
        EXPECT_EQ(actions.indexOf(commands.observingLog), marsNow + 2);
    }
}

class LogMoment : public MarsNowFixture {
protected:
    LogMoment() { desktop.setLogPath(logPath); }
    // Reads the file through a LogBook of its own, so a test sees what was stored and not what a
    // window holds. Both results are used unchecked, so call it only where a readable log must
    // exist.
    std::vector<LogEntry> Logged() const { return *LogBook::Open(logPath, false)->List(); }
    // Built from the base class's scratch folder, and ready before the constructor body hands it
    // to the desktop.
    std::string logPath = scratch.File("data/kestrane/observations.sqlite");
};

TEST_F(LogMoment, MarsNowsChosenMomentIsLoggedAtTheSite) {
    SetSite(35.68, 139.77);
    MarsNowWindow* window = Open();
    ASSERT_TRUE(window);
    // More than five days after the fixture's clock, which stands at 2025-01-10 19:12 UT, so the
    // two moments cannot be mistaken for each other below.
    const Instant chosen = *InstantFromUtc({2025, 1, 16, 14, 30, 0});
    window->showMoment(chosen);
    // The window's button is the menus' command itself.
    const auto* button = window->findChild<QToolButton*>("LogMoment");
    ASSERT_TRUE(button && button->defaultAction());
    EXPECT_EQ(button->defaultAction()->text(), QString("&Log This Moment..."));

    ModalAnswers answers{[](QWidget& dialog) {
        auto& entry = dynamic_cast<LogEntryDialog&>(dialog);
        entry.observerField().setText("Ana Pérez");
        entry.seeingChoice().setCurrentIndex(2);  // Antoniadi II
        entry.accept();
    }};
    button->defaultAction()->trigger();
    QTest::qWait(50);  // carried out from the event loop, as the menus' commands are
    ASSERT_TRUE(answers.allGiven());
    const std::vector<LogEntry> logged = Logged();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NEAR(SecondsBetween(logged[0].start.tt, chosen.tt), 0, 1e-3) << "Mars Now's moment, not the clock's";
    ASSERT_TRUE(logged[0].site);
    EXPECT_NEAR(logged[0].site->latitude, 35.68, 1e-9);
    EXPECT_NEAR(logged[0].site->eastLongitude, 139.77, 1e-9);
    EXPECT_EQ(logged[0].fields.observer, "Ana Pérez");
    EXPECT_EQ(logged[0].fields.seeing, (Seeing{SeeingScale::Antoniadi, 2}));
    ASSERT_TRUE(logged[0].atStart.marsAltitude) << "the altitudes from the site";

    // Closed, the clock's moment; the observer last typed offered again.
    window->close();
    // Lets the close be carried out before the desktop is asked which moment to log.
    QApplication::processEvents();
    EXPECT_NEAR(SecondsBetween(desktop.logRequestNow().start.tt, (*InstantFromUtc({2025, 1, 10, 19, 12, 0})).tt), 0, 1);
    ModalAnswers again{[](QWidget& dialog) {
        EXPECT_EQ(dynamic_cast<LogEntryDialog&>(dialog).observerField().text(), "Ana Pérez");
        dynamic_cast<QDialog&>(dialog).reject();
    }};
    // Called directly, this returns only once the dialog has been answered, so no wait is needed
    // before the checks.
    desktop.logThisMoment();
    EXPECT_TRUE(again.allGiven());
    EXPECT_EQ(Logged().size(), 1u) << "cancelled, nothing added";
}

// A text file stands where the log belongs, so saving fails. Two modal windows follow, answered in
// order: the entry dialog, then the warning.
TEST_F(LogMoment, ALogThatRefusesTheEntrySaysWhyAndKeepsTheDialog) {
    std::filesystem::create_directories(scratch.File("data/kestrane"));
    WriteFile(logPath, "my own notes, not a database\n");
    QString warning;
    bool stillOpen = false;
    ModalAnswers answers{
        [](QWidget& dialog) { dynamic_cast<LogEntryDialog&>(dialog).accept(); },
        [&](QWidget& box) {
            warning = dynamic_cast<QMessageBox&>(box).text();
            // A box without a parent gives null here, which the list does not contain, so
            // isVisible() is not reached.
            stillOpen = QApplication::topLevelWidgets().contains(box.parentWidget()) && box.parentWidget()->isVisible();
            // Dismisses the warning only. The entry dialog stays modal, and logThisMoment() would
            // not return unless the timer set next rejected it.
            dynamic_cast<QMessageBox&>(box).accept();
            // The dialog is still there, with what was typed; the user gives up.
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* entry = qobject_cast<LogEntryDialog*>(w); entry && entry->isVisible()) entry->reject();
            });
        }};
    desktop.logThisMoment();
    EXPECT_TRUE(answers.allGiven());
    EXPECT_TRUE(warning.contains("could not be saved")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("not") && warning.contains("observing log")) << warning.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ReadFile(logPath), "my own notes, not a database\n") << "the file is left as it was";
}

TEST_F(LogMoment, TheLogWindowIsOwnedOnceClosesOnItsKeysAndOpensHelpAtItsSection) {
    const auto open = [this] {
        desktop.openLog();
        LogWindow* window = desktop.logWindow();
        window->activateWindow();
        // The keys below go to the application's focus widget, which is null until a window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    };
    LogWindow* window = open();
    ASSERT_TRUE(window);
    desktop.openLog();
    EXPECT_EQ(desktop.logWindow(), window) << "one window, brought forward";
    EXPECT_EQ(window->logPath(), logPath);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers{}},
                                         std::pair{Qt::Key_W, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
        window = open();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Deletion after a close is deferred, and logWindow() turns null only when that event has
        // been delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(desktop.logWindow(), nullptr) << "closed, it is gone";
    }
    // The loop left the old pointer dangling, so the window is fetched afresh.
    window = open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_NE(desktop.helpWindow(), nullptr);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    EXPECT_GT(desktop.helpWindow()->browser().verticalScrollBar()->value(), 0) << "at the section, not the top";

    // Night vision as the settings have it, on the open window and on one opened later.
    ObserverChoices choices = ObserverChoicesOf(controller.model().settings());
    choices.nightVision = 1;
    // Goes through the controller and not to the window, so the open window has to follow the
    // settings by itself.
    controller.ObserverChoicesEdited(choices);
    const QColor night = NightVisionPalette().color(QPalette::Window);
    EXPECT_EQ(window->palette().color(QPalette::Window), night);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(open()->palette().color(QPalette::Window), night);
}

}  // namespace
}  // namespace kestrane
