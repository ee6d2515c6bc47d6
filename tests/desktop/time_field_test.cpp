// The moment's field on its own: Esc is its own only while the user's edit
// is pending, a date picked on the calendar keeps the time of day, and the
// clock's minute costs a repaint only when the text changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <vector>

#include "qt_test_support.h"
#include "time_field.h"

namespace kestrane {
namespace {

class TimeFieldTest : public testing::Test {
protected:
    TimeFieldTest() {
        field.setReading(MakeCivilTime(2025, 1, 10, 19, 12, 0));
        QObject::connect(&field, &TimeField::readingEntered, [this](const CivilTime& t) { entered.push_back(t); });
    }

    // As the user types: every key through the field's own handling.
    void Type(const QString& text) {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }

    QApplication& application = TestApplication();
    TimeField field;
    std::vector<CivilTime> entered;
};

TEST_F(TimeFieldTest, TakesEscapeAwayFromTheWindowOnlyWhileEdited) {
    const struct {
        bool edited;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {
        {true, Qt::Key_Escape, {}, true},
        {false, Qt::Key_Escape, {}, false},  // the window closes
        {true, Qt::Key_W, Qt::ControlModifier, false},
        {true, Qt::Key_Escape, Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + (c.edited ? " edited" : ""));
        field.endEdit();
        if (c.edited) Type("2030");
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
        override.ignore();
        QApplication::sendEvent(&field, &override);
        EXPECT_EQ(override.isAccepted(), c.taken);
    }
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(field.isEdited());
    EXPECT_EQ(field.text(), "2025-01-10 19:12") << "the reading shown again";
    EXPECT_TRUE(entered.empty());
}

TEST_F(TimeFieldTest, APickedDateKeepsTheTimeOfDay) {
    auto* button = field.findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << "the calendar's button";
    const struct {
        const char* typed;  // not yet entered; none: the reading shown
        QDate opensAt, picked;
        CivilTime reading;
    } cases[] = {
        {nullptr, QDate(2025, 1, 10), QDate(2026, 2, 14), MakeCivilTime(2026, 2, 14, 19, 12, 0)},
        {"2023-07-04 21:45:30", QDate(2023, 7, 4), QDate(2024, 2, 29), MakeCivilTime(2024, 2, 29, 21, 45, 30)},
        {"2023-07-", QDate(2025, 1, 10), QDate(2025, 3, 1), MakeCivilTime(2025, 3, 1, 19, 12, 0)},  // no time typed yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "shown");
        field.endEdit();
        entered.clear();
        if (c.typed) Type(c.typed);
        QTest::mouseClick(button, Qt::LeftButton);
        auto* calendar = field.findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->selectedDate(), c.opensAt);
        emit calendar->clicked(c.picked);
        EXPECT_FALSE(calendar->isVisible());
        ASSERT_EQ(entered.size(), 1u);
        EXPECT_EQ(entered.front(), c.reading);
        EXPECT_TRUE(field.isEdited()) << "until the owner takes it";
    }
}

// The window sets the field each second; within the minute that changes
// nothing, not even what the user selected there to copy.
TEST_F(TimeFieldTest, TheSameMinuteAgainLeavesTheFieldAlone) {
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    field.installEventFilter(&count);
    field.setSelection(0, 10);
    QCoreApplication::processEvents();
    count.paints = 0;
    field.setReading(MakeCivilTime(2025, 1, 10, 19, 12, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, 0);
    EXPECT_EQ(field.selectedText(), "2025-01-10");
    field.setReading(MakeCivilTime(2025, 1, 10, 19, 13, 0));
    QCoreApplication::processEvents();
    EXPECT_GT(count.paints, 0) << "the count sees a repaint";
    EXPECT_EQ(field.text(), "2025-01-10 19:13");
}

}  // namespace
}  // namespace kestrane
