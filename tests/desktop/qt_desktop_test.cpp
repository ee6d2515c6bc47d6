// What the desktop does itself: the update timer and its ticks while the dialog
// is open, the settings dialog as the program runs it, real boxes, help,
// and the end of the event loop.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "help_window.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "settings_dialog.h"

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
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClicks(dialog->focusWidget(), "Mars ~C");  // over the selected title
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Enter);
    }};
    const Settings edited = desktop.RunSettingsDialog(current);
    EXPECT_TRUE(checked);
    EXPECT_EQ(edited.iconTitle.view(), "Mars ~C");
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

// Clicks the first link to `href` in the help, as a user would.
void ClickLink(HelpWindow& help, const QString& href) {
    for (QTextBlock block = help.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(help.document());
            cursor.setPosition(fragment.position() + 1);
            const QPoint at = help.cursorRect(cursor).center();
            QTest::mouseClick(help.viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString();
}

TEST_F(QtDesktopTest, HelpOpensAtItsContentsWithWorkingLinksAndClosesWithTheProgram) {
    desktop.OpenHelp();
    HelpWindow* help = desktop.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->source().toString(), "qrc:/help/kestrane-help.html");
    EXPECT_EQ(help->windowTitle(), "Kestrane Help");
    EXPECT_TRUE(help->toPlainText().contains("Contents"));
    EXPECT_EQ(help->windowIcon().availableSizes().size(), 6) << "the program's icon, here only, its sizes given";
    EXPECT_TRUE(desktop.window().windowIcon().isNull());

    const int top = help->verticalScrollBar()->value();
    ClickLink(*help, "#zones");
    EXPECT_EQ(help->source().fragment(), "zones");
    EXPECT_GT(help->verticalScrollBar()->value(), top) << "the link went down to its section";

    desktop.OpenHelp();
    EXPECT_EQ(desktop.helpWindow(), help) << "the same window, back at its contents";
    EXPECT_EQ(help->source().fragment(), "");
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
