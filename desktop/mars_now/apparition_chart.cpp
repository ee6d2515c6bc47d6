/*
 * Keeps what the apparition's charts share and turns pointer positions into days, leaving the
 * drawing to each subclass. An apparition and a reason for its absence replace each other, while
 * the marked moment outlives both; each setter asks for a repaint, which runs the subclass's
 * paintChart. Clicks go through dayAt, which reads the same plotArea the subclass defines, so that
 * must match what it draws.
 */
#include "apparition_chart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "apparition_layout.h"

namespace kestrane {

ApparitionChart::ApparitionChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Qt no longer clears the background, so paintChart must fill its whole area, even before
    // paintWhyNot, which draws only text.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ApparitionChart::showApparition(const Apparition& apparition, const Zone& zone) {
    apparition_ = apparition;
    axis_ = DateAxisOf(apparition.days, zone);
    why_.clear();
    update();
}

void ApparitionChart::showWhy(const QString& why) {
    apparition_.reset();
    axis_ = {};
    why_ = why;
    update();
}

void ApparitionChart::setMoment(const Instant& moment) {
    moment_ = moment;
    update();
}

// The pointer leads into apparition_, so it lasts only until the next showApparition or showWhy.
const ApparitionDay* ApparitionChart::dayAt(double x) const {
    if (!apparition_ || apparition_->days.empty()) return nullptr;
    const QRectF plot = plotArea(rect());
    // Two pixels of slack keep the end days easy to hit; on a 500-pixel plot the fraction can thus
    // run from -0.004 to 1.004.
    if (x < plot.left() - 2 || x > plot.right() + 2) return nullptr;
    return &apparition_->days[DayAtDate(axis_, (x - plot.left()) / plot.width())];
}

void ApparitionChart::paintMonths(QPainter& painter, const QRectF& plot) const {
    const QFontMetricsF metrics(font());
    double lastLabel = -1e9;
    for (const MonthStart& month : axis_.months) {
        const QString label = QString("%1-%2").arg(month.year).arg(month.month, 2, 10, QChar('0'));
        const double x = plot.left() + month.fraction * plot.width();
        painter.setPen(QPen(palette().mid().color(), 1));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        // The tick stays but a crowded label is dropped: with 50-pixel labels and months 40 pixels
        // apart, every second month is named.
        if (x - lastLabel < metrics.horizontalAdvance(label) * 1.3) continue;
        painter.setPen(palette().text().color());
        painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2, plot.bottom() + metrics.ascent() + 4), label);
        lastLabel = x;
    }
}

bool ApparitionChart::paintWhyNot(QPainter& painter, const QRectF& area) const {
    if (apparition_ && apparition_->days.size() >= 2) return true;
    painter.setPen(palette().text().color());
    painter.drawText(area.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, why_);
    return false;
}

void ApparitionChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, rect());
}

bool ApparitionChart::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<QString> text = toolTipAt(help->pos())) QToolTip::showText(help->globalPos(), *text, this);
    else QToolTip::hideText();
    return true;
}

void ApparitionChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const ApparitionDay* d = dayAt(event->position().x())) emit momentPicked(d->at);
}

}  // namespace kestrane
