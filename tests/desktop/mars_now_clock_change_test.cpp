// Each of Mars Now's time controls pressed across a change of the clocks,
// in Vienna (the computer's zone): the local time and the UT shown after
// ±1 h, ±1 d, a typed time, Show and Now.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/zone_scope.h"
#include "mars_now_fixture.h"

namespace kestrane {
namespace {

// Set before the program reads the zone.
struct InVienna {
    ZoneScope zone{"Europe/Vienna"};
};

class ClockChange : private InVienna, public MarsNowFixture {
protected:
    ClockChange() : MarsNowFixture("SystemTimeZone=1\n") {}

    void Press(const char* text) {
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->text() == QString::fromUtf8(text)) return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no button " << text;
    }
    void Type(const QString& text) {
        QLineEdit* when = window->findChild<QLineEdit*>("When");
        when->setFocus();
        QTest::keyClick(when, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(when, text);
        QTest::keyClick(when, Qt::Key_Return);
    }
    // The local time in the field and the UT beside it.
    std::pair<QString, QString> Shown() const { return {window->findChild<QLineEdit*>("When")->text(), ShownUt()}; }

    MarsNowWindow* window = Open();
};

using Moment = std::pair<QString, QString>;

TEST_F(ClockChange, TheHourAndDayStepsCrossSpringAndAutumn) {
    // Summer time begins 2027-03-28 at 02:00 (UT+1 to UT+2) and ends
    // 2027-10-31 at 03:00 (back to UT+1).
    const struct {
        const char* from;  // typed, local
        const char* press;
        Moment to;  // local, UT
    } cases[] = {
        {"2027-03-28 01:30", "+1 h", {"2027-03-28 03:30", "2027-03-28 01:30:00"}},
        {"2027-03-28 03:30", "\u22121 h", {"2027-03-28 01:30", "2027-03-28 00:30:00"}},
        {"2027-03-27 21:00", "+1 d", {"2027-03-28 21:00", "2027-03-28 19:00:00"}},  // 23 hours on
        {"2027-03-28 21:00", "\u22121 d", {"2027-03-27 21:00", "2027-03-27 20:00:00"}},
        // The day after 02:30, which the clocks skip: 24 hours on.
        {"2027-03-27 02:30", "+1 d", {"2027-03-28 03:30", "2027-03-28 01:30:00"}},
        {"2027-10-31 01:30", "+1 h", {"2027-10-31 02:30", "2027-10-31 00:30:00"}},  // the first 02:30
        {"2027-10-31 02:30", "+1 h", {"2027-10-31 02:30", "2027-10-31 01:30:00"}},  // and the second
        {"2027-10-30 21:00", "+1 d", {"2027-10-31 21:00", "2027-10-31 20:00:00"}},  // 25 hours on
        {"2027-10-31 21:00", "\u22121 d", {"2027-10-30 21:00", "2027-10-30 19:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.press);
        Type(c.from);
        Press(c.press);
        EXPECT_EQ(Shown(), c.to);
    }
}

TEST_F(ClockChange, ATypedTimeIsReadOnTheClockOfItsDay) {
    const struct {
        const char* typed;
        Moment shown;
    } cases[] = {
        {"2027-03-28 01:59", {"2027-03-28 01:59", "2027-03-28 00:59:00"}},
        {"2027-03-28 03:00", {"2027-03-28 03:00", "2027-03-28 01:00:00"}},
        {"2027-10-31 02:30", {"2027-10-31 02:30", "2027-10-31 00:30:00"}},  // the first of the two
        {"2027-10-31 03:00", {"2027-10-31 03:00", "2027-10-31 02:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// Show takes a transit's own instant, and its local time as the row gives
// it, on the far side of the change; Now comes back to the clock's.
TEST_F(ClockChange, ShowAndNowLandWhereTheirRowsAndTheClockSay) {
    window->resize(1000, 700);
    window->show();
    Type("2027-03-26 12:00");
    ASSERT_GE(PlanRows(), 4);
    for (int row = 0; row < PlanRows(); ++row) {
        SCOPED_TRACE(row);
        const QString local = PlanCell(row, 0), ut = PlanCell(row, 1);
        ClickShow(row);
        EXPECT_EQ(Shown(), Moment(local.left(16), ut));
        // Summer time from the 28th: the row's local time is UT+2 after it.
        const QDateTime utc = QDateTime::fromString(ut, "yyyy-MM-dd HH:mm:ss");
        const QDateTime there = QDateTime::fromString(local, "yyyy-MM-dd HH:mm:ss");
        const bool summer = utc >= QDateTime(QDate(2027, 3, 28), QTime(1, 0));
        EXPECT_EQ(utc.secsTo(there) / 3600, summer ? 2 : 1);
    }
    QPushButton* now = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == "N&ow") now = b;
    ASSERT_NE(now, nullptr);
    QTest::mouseClick(now, Qt::LeftButton);
    emit desktop.liveSecond();
    EXPECT_EQ(Shown(), Moment("2025-01-10 19:12", "2025-01-10 18:12:00")) << "the clock's, Vienna's winter time";
}

}  // namespace
}  // namespace kestrane
