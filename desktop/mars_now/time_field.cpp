#include "time_field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace kestrane {
namespace {

QString Text(const CivilTime& t) {
    QString text = QString::asprintf("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    if (t.second != 0) text += QString::asprintf(":%02d", t.second);
    return text;
}

// The example the messages and the width go by.
constexpr const char* Example = "2027-03-28 21:30";
constexpr const char* Widest = "0000-00-00 00:00:00";

// The drop-down's arrow in the field's own text colour: a stock icon keeps
// its colours under night vision's red on black.
QIcon ArrowIcon(const QColor& color) {
    constexpr int Size = 16, Scale = 3;  // sharp on screens of up to 3 device pixels a pixel
    QPixmap pixmap(Size * Scale, Size * Scale);
    pixmap.setDevicePixelRatio(Scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(3.5, 6);
    arrow.lineTo(12.5, 6);
    arrow.lineTo(8, 11);
    arrow.closeSubpath();
    painter.fillPath(arrow, color);
    return QIcon(pixmap);
}

}  // namespace

TimeField::TimeField(QWidget* parent) : QLineEdit(parent) {
    // Only the characters of a reading: the text in between, while the user
    // types over a part of it, need not read as a date yet; Enter tells.
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 :-]*"), this));
    setMaxLength(32);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPlaceholderText(Example);
    calendarAction_ = addAction(ArrowIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    calendarAction_->setText(tr("Calendar"));
    calendarAction_->setToolTip(tr("Pick the date on a calendar; the time of day stays"));
    connect(calendarAction_, &QAction::triggered, this, &TimeField::showCalendar);
    // setText() does not count: only the user's keys, cut and paste do.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

void TimeField::setReading(const CivilTime& reading) {
    reading_ = reading;
    shown_ = Text(reading);
    // Set once a minute while live: the same text again would only repaint.
    if (!edited_ && text() != shown_) setText(shown_);
}

void TimeField::endEdit() {
    edited_ = false;
    if (text() != shown_) setText(shown_);
}

QSize TimeField::sizeHint() const {
    // QLineEdit makes room for 17 x's; a reading to the second needs its digits.
    QSize size = QLineEdit::sizeHint();
    const int extra = fontMetrics().horizontalAdvance(Widest) - 17 * fontMetrics().horizontalAdvance(QLatin1Char('x'));
    size.rwidth() += std::max(0, extra);
    return size;
}

Result<CivilTime> TimeField::typed() const {
    static const QRegularExpression reading(R"(^(\d{4})-(\d{1,2})-(\d{1,2}) +(\d{1,2}):(\d{2})(?::(\d{2}))?$)");
    const QRegularExpressionMatch match = reading.match(text().trimmed());
    if (!match.hasMatch())
        return Failure{tr("Type the date and time as %1, with seconds if you like (%1:15).").arg(Example).toStdString()};
    const auto field = [&match](int n) { return match.captured(n).toInt(); };
    const int year = field(1), month = field(2), day = field(3), hour = field(4), minute = field(5), second = field(6);
    if (!IsValidCivilTime(year, month, day, 0, 0, 0))
        return Failure{tr("There is no %1 on the calendar.").arg(QString::asprintf("%04d-%02d-%02d", year, month, day)).toStdString()};
    if (!IsValidCivilTime(year, month, day, hour, minute, second))
        return Failure{tr("%1 is not a time of day.").arg(match.captured(0).section(' ', -1)).toStdString()};
    return MakeCivilTime(year, month, day, hour, minute, second);
}

void TimeField::enter() {
    if (!edited_) return;
    if (text() == shown_) return drop();
    const Result<CivilTime> reading = typed();
    if (!reading) {
        emit readingRefused(QString::fromStdString(reading.reason()));
        return;
    }
    emit readingEntered(*reading);
}

void TimeField::drop() {
    endEdit();
    emit editDropped();
}

void TimeField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) calendarAction_->setIcon(ArrowIcon(palette().color(QPalette::Text)));
}

bool TimeField::event(QEvent* event) {
    // With an edit pending, Esc is the field's, to give the edit up; the
    // window's Esc, which closes it, waits for the next one.
    if (event->type() == QEvent::ShortcutOverride && edited_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TimeField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return enter();
        case Qt::Key_Escape:
            if (edited_) return drop();
            break;
        default: break;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The calendar opening, or another window taking the keys for a while, is not leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) enter();
}

void TimeField::showCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        // Night vision's palette, set on the window, reaches the pop-up too.
        calendar_->setAttribute(Qt::WA_WindowPropagation);
        connect(calendar_, &QCalendarWidget::clicked, this, &TimeField::datePicked);
        connect(calendar_, &QCalendarWidget::activated, this, &TimeField::datePicked);
    }
    const Result<CivilTime> reading = typed();
    const CivilTime& at = reading ? *reading : reading_;
    calendar_->setSelectedDate(QDate(at.year, at.month, at.day));
    QRect place(mapToGlobal(QPoint(0, height())), calendar_->sizeHint());
    if (const QScreen* display = screen()) {
        const QRect room = display->availableGeometry();
        if (place.bottom() > room.bottom()) place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        place.moveLeft(std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width())));
    }
    calendar_->setGeometry(place);
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void TimeField::datePicked(QDate date) {
    calendar_->hide();
    const Result<CivilTime> reading = typed();
    const CivilTime& time = reading ? *reading : reading_;
    setText(Text(MakeCivilTime(date.year(), date.month(), date.day(), time.hour, time.minute, time.second)));
    edited_ = true;
    enter();
}

}  // namespace kestrane
