// The help window's own keys and buttons: Back, Forward and Home through the
// pages, the find bar (Ctrl+F, Enter and F3, round at the end), and closing
// with Esc and Ctrl+W.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolBar>

#include "help_test_support.h"
#include "help_window.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

class HelpWindowTest : public testing::Test {
protected:
    void SetUp() override {
        help.showContents();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    }
    QAction* Command(const QString& text) {
        for (QAction* action : help.toolBar().actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no " << text.toStdString();
        return nullptr;
    }
    QString Fragment() const { return help.browser().source().fragment(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    QApplication& application = TestApplication();
    HelpWindow help;
};

TEST_F(HelpWindowTest, BackForwardAndHomeGoThroughThePagesAsABrowserDoes) {
    QStringList commands;
    for (QAction* action : help.toolBar().actions()) commands << action->text();
    EXPECT_EQ(commands, QStringList({"Back", "Forward", "Home", "Find"}));
    EXPECT_FALSE(Command("Back")->isEnabled());
    EXPECT_FALSE(Command("Forward")->isEnabled());
    const QScrollBar& scroll = *help.browser().verticalScrollBar();
    const int atContents = scroll.value();

    ClickLink(help, "#zones");
    ASSERT_EQ(Fragment(), "zones");
    ASSERT_GT(scroll.value(), atContents);
    EXPECT_TRUE(Command("Back")->isEnabled());
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Fragment(), "");
    EXPECT_EQ(scroll.value(), atContents) << "Alt+Left: back at the contents";
    EXPECT_TRUE(Command("Forward")->isEnabled());
    Command("Forward")->trigger();
    EXPECT_EQ(Fragment(), "zones");
    Key(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(help.browser().source().toString(), HelpWindow::Source);
    EXPECT_EQ(scroll.value(), atContents) << "Alt+Home: the contents";
    Command("Back")->trigger();
    EXPECT_EQ(Fragment(), "zones") << "Home is a step of its own";
}

TEST_F(HelpWindowTest, FindGoesFromPlaceToPlaceAndRoundAtTheEnd) {
    EXPECT_FALSE(help.findBarShown());
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help.findBarShown());
    EXPECT_EQ(QApplication::focusWidget(), &help.findField());

    // The word "tray" as often as the help has it, in order.
    const QString text = help.browser().toPlainText();
    QList<int> places;
    for (int at = text.indexOf("tray", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf("tray", at + 1, Qt::CaseInsensitive))
        places << at;
    ASSERT_GE(places.size(), 2);

    QTest::keyClicks(&help.findField(), "tray");
    const auto selected = [&] { return help.browser().textCursor().selectionStart(); };
    EXPECT_EQ(selected(), places[0]) << "found as it is typed";
    Key(Qt::Key_Return);
    EXPECT_EQ(selected(), places[1]) << "Enter: the next place";
    for (int i = 2; i < places.size(); ++i) Key(Qt::Key_F3);
    EXPECT_EQ(selected(), places.back());
    Key(Qt::Key_F3);
    EXPECT_EQ(selected(), places[0]) << "round from the end";
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), places.back()) << "Shift+F3: the place before, round from the start";
    EXPECT_TRUE(help.found());

    help.findField().setText("xyzzy-not-there");
    Key(Qt::Key_Return);
    EXPECT_FALSE(help.found());
    EXPECT_EQ(selected(), places.back()) << "the last place stays selected";
}

TEST_F(HelpWindowTest, EscClosesTheFindBarFirstThenTheWindow) {
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help.findBarShown());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(help.findBarShown());
    EXPECT_TRUE(help.isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());

    help.showContents();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(help.isVisible()) << "Ctrl+W";
}

}  // namespace
}  // namespace kestrane
