// What the desktop does itself: the update timer and its ticks while the dialog
// is open, the settings dialog as the program runs it, real boxes, help, the
// tray icon, and the end of the event loop.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "help_test_support.h"
#include "help_window.h"
#include "notice_box.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "settings_dialog.h"
#include "core/zone_scope.h"
#include "status_notifier_tray.h"
#include "tray_icon.h"
#include "window_menu.h"

namespace kestrane {
namespace {

using namespace std::chrono_literals;

class QtDesktopTest : public testing::Test {
protected:
    QApplication& application = TestApplication();
    QtDesktop desktop;
};

TEST_F(QtDesktopTest, UpdateTimerRunsAtThePeriodAskedFor) {
    EXPECT_FALSE(desktop.updateTimer().isActive()) << "until the program sets a period";
    desktop.SetTimerPeriod(60s);
    EXPECT_TRUE(desktop.updateTimer().isActive());
    EXPECT_EQ(desktop.updateTimer().interval(), 60000);
    EXPECT_EQ(desktop.updateTimer().timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(desktop.updateTimer().isSingleShot());
    desktop.SetTimerPeriod(0ms);
    EXPECT_EQ(desktop.updateTimer().interval(), 1);
}

TEST_F(QtDesktopTest, TicksGoOnWhileTheSettingsDialogIsOpen) {
    QSignalSpy ticks(&desktop, &QtDesktop::timerFired);
    desktop.SetTimerPeriod(1ms);
    bool ticked = false;
    ModalAnswers answers{[&](QWidget& dialog) {
        ticked = QTest::qWaitFor([&] { return ticks.count() >= 2; }, 5000);
        QTest::keyClick(&dialog, Qt::Key_Return);
    }};
    desktop.RunSettingsDialog(Settings{});
    EXPECT_TRUE(ticked);
}

TEST_F(QtDesktopTest, SettingsDialogIsModalOverTheWindowAndEndsOnlyWithClearSkies) {
    Settings current;
    current.iconTitle = "~C";
    bool checked = false;
    ModalAnswers answers{[&](QWidget& widget) {
        auto* dialog = qobject_cast<SettingsDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint) << "no title bar";
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->parentWidget(), &desktop.window());
        EXPECT_EQ(dialog->pos(), QPoint(200, 325) + QPoint(DialogUnitsToPixels(5, dialog->baseX(), 4),
                                                           DialogUnitsToPixels(7, dialog->baseY(), 8)))
            << "placed from the window's corner";
        ASSERT_EQ(dialog->focusWidget(), dialog->control(IdTitleField));
        QTest::keyClicks(dialog->focusWidget(), "Mars ~C");  // over the selected title
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Enter);
    }};
    const std::optional<Settings> edited = desktop.RunSettingsDialog(current);
    EXPECT_TRUE(checked);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->iconTitle.view(), "Mars ~C");

    ModalAnswers esc{[&](QWidget& dialog) {
        QTest::keyClicks(dialog.focusWidget(), "Not kept");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    }};
    EXPECT_FALSE(desktop.RunSettingsDialog(current)) << "Esc: nothing to save";
}

TEST_F(QtDesktopTest, TheDialogNamesTheComputersZoneWithItsOffsetAtTheInstantShown) {
    const struct {
        const char* zone;
        UtcReading at;
        bool usable;
        const char* named;  // empty: the list shows its row
    } cases[] = {
        {"Asia/Tokyo", {2026, 1, 15, 3, 0, 0}, true, "Asia/Tokyo, UT+9:00"},
        {"America/New_York", {2026, 7, 1, 12, 0, 0}, true, "America/New_York, UT-4:00"},  // summer time
        {"America/New_York", {2026, 12, 1, 12, 0, 0}, true, "America/New_York, UT-5:00"},
        {"Asia/Tokyo", {2026, 1, 15, 3, 0, 0}, false, ""},  // TZ refused: the zone row is in force
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ZoneScope zone(c.zone);
        Publication publication;
        publication.reading.instant.utc = c.at;
        publication.computerZoneUsable = c.usable;
        desktop.Publish(publication);
        Settings current;
        current.systemTimeZone = 1;
        QString placeholder = "not asked";
        int row = -2;
        ModalAnswers answers{[&](QWidget& dialog) {
            auto* zones = qobject_cast<QComboBox*>(static_cast<SettingsDialog&>(dialog).control(IdZoneList));
            placeholder = zones->placeholderText();
            row = zones->currentIndex();
            static_cast<SettingsDialog&>(dialog).accept();
        }};
        desktop.RunSettingsDialog(current);
        if (*c.named) {
            EXPECT_EQ(placeholder, c.named);
            EXPECT_EQ(row, -1);
        } else {
            EXPECT_EQ(row, current.zoneRow);
        }
    }
}

TEST_F(QtDesktopTest, BoxesAreRealWithTheirIconAndTheLinesBroken) {
    const struct {
        BoxIcon icon;
        QMessageBox::Icon shown;
    } cases[] = {{BoxIcon::Information, QMessageBox::Information},
                 {BoxIcon::Warning, QMessageBox::Warning},
                 {BoxIcon::None, QMessageBox::NoIcon}};
    for (const auto& c : cases) {
        QString text, title;
        QMessageBox::Icon icon{};
        ModalAnswers answers{[&](QWidget& widget) {
            auto& box = static_cast<QMessageBox&>(widget);
            text = box.text();
            title = box.windowTitle();
            icon = box.icon();
            box.accept();
        }};
        desktop.ShowBox("Caf\xE9", "Kestrane.INI is marked as Read-Only\r    Your changes\r\ncannot be saved", c.icon);
        EXPECT_EQ(text, "Kestrane.INI is marked as Read-Only\n    Your changes\ncannot be saved");
        EXPECT_EQ(title, QString::fromUtf8("Caf\u00E9"));
        EXPECT_EQ(icon, c.shown);
    }
}


TEST_F(QtDesktopTest, ABoxHasTheProgramsIconAndRoomForItsWholeCaption) {
    int width = 0, needed = 0;
    bool icon = false;
    ModalAnswers answers{[&](QWidget& box) {
        width = box.width();
        needed = CaptionWidth(box);
        icon = !box.windowIcon().isNull();
        static_cast<QMessageBox&>(box).accept();
    }};
    desktop.ShowBox("Kestrane", "Already loaded", BoxIcon::None);
    EXPECT_TRUE(icon);
    EXPECT_GE(width, needed) << "the title bar has room for \"Kestrane\"";
    EXPECT_GT(needed, QFontMetrics(QApplication::font()).horizontalAdvance("Kestrane"));
}

TEST_F(QtDesktopTest, AFailedSaveShowsItsWarningWithTheWholePathOnScreen) {
    const std::string path = "/home/observer/" + std::string(150, 'd') + "/a folder with spaces/" +
                             std::string(120, 'e') + "/KESTRANE.INI";
    QString text;
    bool whole = false, onScreen = false;
    QMessageBox::Icon icon{};
    ModalAnswers answers{[&](QWidget& widget) {
        auto& box = static_cast<QMessageBox&>(widget);
        icon = box.icon();
        text = box.text();
        QCoreApplication::processEvents();
        // Every line of the label has its room: nothing is cut at its edge.
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text() != box.text()) continue;
            whole = label->heightForWidth(label->width()) <= label->height() &&
                    label->width() >= label->minimumSizeHint().width();
        }
        onScreen = box.screen()->availableGeometry().width() >= box.frameGeometry().width();
        box.accept();
    }};
    desktop.ShowBox("Kestrane", "Kestrane.INI could not be saved:\r" + path + "\rNo space left on device",
                    BoxIcon::Warning);
    EXPECT_EQ(icon, QMessageBox::Warning);
    // Every character in order; a run too long for the screen goes on in the next line.
    EXPECT_TRUE(text.startsWith("Kestrane.INI could not be saved:\n/home/observer/"));
    EXPECT_EQ(QString(text).remove('\n'),
              QString::fromStdString("Kestrane.INI could not be saved:" + path + "No space left on device"));
    EXPECT_TRUE(whole);
    EXPECT_TRUE(onScreen);
}

TEST_F(QtDesktopTest, F1InTheDialogOpensAHelpWindowThatTheDialogLeavesUsable) {
    QObject::connect(&desktop, &QtDesktop::helpRequested, &desktop, [this] { desktop.OpenHelp(HelpTopic::Contents); });
    bool helpShown = false, linkFollowed = false, closedByEsc = false;
    ModalAnswers answers{[&](QWidget& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_F1);
        HelpWindow* help = desktop.helpWindow();
        helpShown = help && help->isVisible();
        if (!helpShown) return QTest::keyClick(&dialog, Qt::Key_Return);
        // (Qt counts a window that belongs to the active dialog as active already.)
        EXPECT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
        ClickLink(*help, "#zones", ClickBy::WindowSystem);
        linkFollowed = help->browser().source().fragment() == "zones";
        QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
        closedByEsc = !help->isVisible();
        QTest::keyClick(&dialog, Qt::Key_Return);
    }};
    desktop.RunSettingsDialog(Settings{});
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(linkFollowed) << "the help window takes clicks while the dialog is up";
    EXPECT_TRUE(closedByEsc);
}

// The tray icon as the first picture leaves it, a tray or none.
class TrayIconTest : public QtDesktopTest {
protected:
    TrayIcon& Tray() {
        desktop.window().showMinimized();
        desktop.Publish({shown});
        QCoreApplication::processEvents();  // made once the first picture is out
        EXPECT_NE(desktop.trayIcon(), nullptr);
        return *desktop.trayIcon();
    }
    Shown shown = [] {
        Shown s;
        s.caption = "Mars C.M.=69.80\xB0";
        return s;
    }();
};

TEST_F(TrayIconTest, IsMadeWithThePictureAndCaptionEvenWithNoTrayThere) {
    TrayIcon& tray = Tray();
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "offscreen, no tray";
    EXPECT_EQ(tray.icon().cacheKey(), desktop.window().windowIcon().cacheKey());
    EXPECT_EQ(tray.toolTip(), QString::fromUtf8("Mars C.M.=69.80\u00B0"));
    // Shown to wait for a tray where Qt can (X11: scripts/desktop-checks.sh
    // starts a tray 5 s after the program); offscreen, as on Wayland, not.
    EXPECT_FALSE(tray.isVisible());
    const struct {
        const char* platform;
        bool waits;
    } platforms[] = {{"xcb", true}, {"wayland", false}, {"offscreen", false}};
    for (const auto& p : platforms) EXPECT_EQ(TrayIcon::CanWaitForTray(p.platform), p.waits) << p.platform;
}

TEST_F(TrayIconTest, MenuHoldsTheProgramsCommandsWithoutMoveAndMinimize) {
    TrayMenu& menu = Tray().menu();
    QStringList texts;
    for (QAction* action : menu.actions()) texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts, QStringList({"&About Kestrane...", "C&urrent Meridian", "Mars &Now...",
                                   "&Log This Moment...", "Observing Lo&g...", "&Help", "-", "&Quit Kestrane"}));

    const struct {
        const char* item;
        void (QtDesktop::*report)();
    } items[] = {{"&About Kestrane...", &QtDesktop::settingsRequested},
                 {"C&urrent Meridian", &QtDesktop::windowRestored},
                 {"Mars &Now...", &QtDesktop::marsNowRequested},
                 {"&Help", &QtDesktop::helpRequested},
                 {"&Quit Kestrane", &QtDesktop::closeRequested}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        desktop.window().showMinimized();
        QSignalSpy reported(&desktop, item.report);
        for (QAction* action : menu.actions())
            if (action->text() == item.item) action->trigger();
        QCoreApplication::processEvents();  // carried out once the menu has gone
        EXPECT_EQ(reported.count(), 1);
    }
    QSignalSpy marsNow(&desktop, &QtDesktop::marsNowRequested);
    for (QAction* action : desktop.window().menu()->actions())
        if (action->text() == "Mars &Now...") action->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(marsNow.count(), 1) << "the window's menu asks for the same window";
    // The commands both menus offer are the same actions, made once.
    const QList<QAction*> windowActions = desktop.window().menu()->actions();
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || action->text() == "&Quit Kestrane") continue;
        EXPECT_TRUE(windowActions.contains(action)) << action->text().toStdString();
    }

    QStringList enabledWhileModal = {"not asked"};
    ModalAnswers answers{[&](QWidget& box) {
        emit menu.aboutToShow();
        enabledWhileModal.clear();
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled()) enabledWhileModal << action->text();
        static_cast<QMessageBox&>(box).accept();
    }};
    desktop.ShowBox("Kestrane", "a box", BoxIcon::None);
    EXPECT_TRUE(enabledWhileModal.isEmpty()) << "nothing while a box is up";
    emit menu.aboutToShow();
    EXPECT_TRUE(menu.actions().front()->isEnabled());
}

TEST(MnemonicTest, IsTheLetterAfterALoneAmpersand) {
    EXPECT_EQ(Mnemonic("Mars &Now..."), u'n');
    EXPECT_EQ(Mnemonic("Save && &Quit"), u'q');
    EXPECT_EQ(Mnemonic("Plain"), QChar());
}

TEST_F(TrayIconTest, EveryMenuOfTheProgramHasEachMnemonicOnce) {
    Tray();
    desktop.OpenHelp(HelpTopic::Contents);
    desktop.OpenMarsNow();
    QCoreApplication::processEvents();
    QList<QMenu*> menus;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget)) menus << menu;
    ASSERT_TRUE(desktop.statusNotifierTray());
    for (QMenu* expected : {static_cast<QMenu*>(desktop.window().menu()), static_cast<QMenu*>(&Tray().menu()),
                            static_cast<QMenu*>(&desktop.statusNotifierTray()->menu())})
        EXPECT_TRUE(menus.contains(expected));
    for (QMenu* menu : menus) {
        QMap<QChar, QStringList> byLetter;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !Mnemonic(action->text()).isNull()) byLetter[Mnemonic(action->text())] << action->text();
        for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.value().join(", ").toStdString();
    }
}

TEST_F(TrayIconTest, AClickRestoresOrMinimizesAndADoubleClickEndsRestored) {
    TrayIcon& tray = Tray();
    IconWindow& window = desktop.window();
    const auto click = [&](QSystemTrayIcon::ActivationReason reason) {
        emit tray.activated(reason);
        QCoreApplication::processEvents();
    };
    click(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isMinimized());
    click(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isMinimized());
    // A double click: two clicks, then the double click itself.
    click(QSystemTrayIcon::Trigger);
    click(QSystemTrayIcon::Trigger);
    click(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(window.isMinimized());
    click(QSystemTrayIcon::Context);
    EXPECT_FALSE(window.isMinimized()) << "the menu's click changes nothing";
}

TEST_F(QtDesktopTest, HelpOpensAtItsContentsWithWorkingLinksAndClosesWithTheProgram) {
    desktop.OpenHelp(HelpTopic::Contents);
    HelpWindow* help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    QTextBrowser& text = help->browser();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(text.source().toString(), "qrc:/help/kestrane-help.html");
    EXPECT_EQ(help->windowTitle(), "Kestrane Help");
    EXPECT_TRUE(text.toPlainText().contains("Contents"));
    EXPECT_EQ(help->windowIcon().availableSizes().size(), 6) << "the program's icon, here only, its sizes given";
    EXPECT_TRUE(desktop.window().windowIcon().isNull());

    const int top = text.verticalScrollBar()->value();
    ClickLink(*help, "#zones");
    EXPECT_EQ(text.source().fragment(), "zones");
    EXPECT_GT(text.verticalScrollBar()->value(), top) << "the link went down to its section";

    desktop.OpenHelp(HelpTopic::Contents);
    EXPECT_EQ(desktop.helpWindow(), help) << "the same window, back at its contents";
    EXPECT_EQ(text.source().fragment(), "");
    desktop.CloseHelp();
    EXPECT_EQ(desktop.helpWindow(), nullptr);
}

TEST_F(QtDesktopTest, QuitEndsTheEventLoopWithZero) {
    desktop.window().show();
    desktop.SetTimerPeriod(1s);
    QTimer::singleShot(0, &desktop, [this] { desktop.Quit(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(desktop.window().isVisible());
    EXPECT_FALSE(desktop.updateTimer().isActive());
}

}  // namespace
}  // namespace kestrane
