#include "apparition_chart.h"

#include <QMouseEvent>
#include <QPainter>

#include "apparition_layout.h"

namespace kestrane {

ApparitionChart::ApparitionChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ApparitionChart::showApparition(const Apparition& apparition) {
    apparition_ = apparition;
    why_.clear();
    update();
}

void ApparitionChart::showWhy(const QString& why) {
    apparition_.reset();
    why_ = why;
    update();
}

void ApparitionChart::setMoment(const Instant& moment) {
    moment_ = moment;
    update();
}

const ApparitionDay* ApparitionChart::dayAt(double x) const {
    if (!apparition_ || apparition_->days.empty()) return nullptr;
    const QRectF plot = plotArea(rect());
    if (x < plot.left() - 2 || x > plot.right() + 2) return nullptr;
    return &apparition_->days[DayAtFraction(apparition_->days, (x - plot.left()) / plot.width())];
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

void ApparitionChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const ApparitionDay* d = dayAt(event->position().x())) emit momentPicked(d->at);
}

}  // namespace kestrane
