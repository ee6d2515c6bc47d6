#pragma once
#include <QLineEdit>

#include "civil_time.h"
#include "result.h"

class QAction;
class QCalendarWidget;

namespace kestrane {

// The moment's field: a date and time typed whole, read into the wall
// clock's fields and nothing more. A date and time edit takes a typed year
// into one of its sections only, and its QDateTime on the local clock moves
// a reading the clocks skip before the zone can refuse it.
//
// What the user types stays over the reading set until Enter, Esc or the
// owner's endEdit(): the clock that sets the field each minute must not
// take the typing away.
class TimeField final : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);

    // The reading shown while the user is not editing; to the minute, unless it has seconds.
    void setReading(const CivilTime& reading);
    // The user's edit taken, or given up: the field shows the reading again.
    void endEdit();
    bool isEdited() const { return edited_; }

    QSize sizeHint() const override;

signals:
    // On Enter, on leaving the field, or a date picked on the calendar; the
    // edit stays until the owner ends it, so a reading it refuses can be corrected.
    void readingEntered(const kestrane::CivilTime& reading);
    // A text that names no reading, with why.
    void readingRefused(const QString& why);
    // Esc, or the shown reading typed again: nothing edited any more.
    void editDropped();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Result<CivilTime> typed() const;
    void enter();
    void drop();
    void showCalendar();
    void datePicked(QDate date);

    CivilTime reading_;
    QString shown_;  // the text of reading_
    bool edited_ = false;
    QAction* calendarAction_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;  // made on first use
};

}  // namespace kestrane
