#include "coverage_chart.h"

#include <QPainter>

#include <algorithm>

#include "apparition_layout.h"
#include "apparition_plot.h"
#include "text_contrast.h"

namespace kestrane {

CoverageChart::CoverageChart(QWidget* parent) : ApparitionChart(parent) {}

void CoverageChart::setTarget(const QString& name, std::optional<double> longitude) {
    targetName_ = name;
    target_ = longitude;
    update();
}

QRectF CoverageChart::plotArea(const QRectF& area) const {
    const QFontMetricsF metrics(font());
    return area.adjusted(metrics.horizontalAdvance("360\u00b0W") + 16, metrics.height() * 1.4, -12,
                         -metrics.height() * 1.6);
}

QPointF CoverageChart::pointOf(const Instant& at, double longitude, const QRectF& area) const {
    const QRectF plot = plotArea(area);
    const double f = apparition_ ? DateFraction(apparition_->days, at) : 0;
    return {plot.left() + f * plot.width(), plot.top() + longitude / 360.0 * plot.height()};
}

void CoverageChart::paintChart(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QPalette& pal = palette();
    painter.fillRect(area, pal.base());
    painter.setFont(font());
    const QColor text = pal.text().color();
    if (!paintWhyNot(painter, area)) {
        painter.restore();
        return;
    }
    const auto& days = apparition_->days;
    const QRectF plot = plotArea(area);
    const QFontMetricsF metrics(font());
    // Each night in the span of its date.
    const auto columnOf = [&](std::size_t i) {
        const double left = plot.left() + axis_.dayEdges[i] * plot.width();
        return QRectF(left, plot.top(), (axis_.dayEdges[i + 1] - axis_.dayEdges[i]) * plot.width() + 0.5, plot.height());
    };
    const QColor seen = pal.highlight().color();
    auto yOf = [&](double longitude) { return plot.top() + longitude / 360.0 * plot.height(); };

    // One column a day, each band as one or (through 360) two rectangles.
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (!days[i].night) continue;
        const QRectF column = columnOf(i);
        auto fill = [&](double from, double to) {
            painter.fillRect(QRectF(column.left(), yOf(from), column.width(), yOf(to) - yOf(from)).intersected(plot), seen);
        };
        for (const TurnedBand& band : days[i].night->longitudesSeen) {
            if (band.from <= band.to) fill(band.from, band.to);
            else fill(band.from, 360), fill(0, band.to);
        }
    }

    painter.setPen(QPen(pal.mid().color(), 1));
    painter.drawRect(plot);
    painter.setPen(text);
    for (int longitude = 0; longitude <= 360; longitude += 90) {
        const double y = yOf(longitude);
        painter.drawText(QRectF(area.left(), y - metrics.height() / 2, plot.left() - area.left() - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString("%1\u00b0W").arg(longitude));
    }
    painter.drawText(QRectF(plot.left(), area.top(), plot.width(), metrics.height() * 1.3),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Longitudes on the central meridian while Mars is observable"));

    paintMonths(painter, plot);

    if (target_) {
        const double y = yOf(*target_);
        const QColor red(220, 30, 30);
        const QColor ink = ContrastRatio(red, pal.base().color()) >= 3 ? red : ReadableOn(red, pal.base().color());
        painter.setPen(QPen(ink, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Its windows: the days its longitude is seen, the line thick there.
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (!days[i].night) continue;
            const auto& bands = days[i].night->longitudesSeen;
            if (std::none_of(bands.begin(), bands.end(), [&](const TurnedBand& b) { return BandHolds(b, *target_); }))
                continue;
            const QRectF column = columnOf(i);
            painter.fillRect(QRectF(column.left(), y - 2.5, column.width(), 5).intersected(plot.adjusted(0, -3, 0, 3)), ink);
        }
        // The name on a backing so that it reads over the shading.
        const QString name = targetName_.isEmpty() ? QString("%1\u00b0").arg(*target_, 0, 'f', 0) : targetName_;
        const QRectF box(plot.left() + 4, y - metrics.height() - 2, metrics.horizontalAdvance(name) + 8, metrics.height());
        painter.fillRect(box, pal.base());
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, name);
    }
    if (moment_) {
        const double f = DateFraction(days, *moment_);
        if (f >= 0 && f <= 1) {
            const double x = plot.left() + f * plot.width();
            painter.setPen(QPen(pal.windowText().color(), 2, Qt::DashLine));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    painter.restore();
}

std::optional<QString> CoverageChart::toolTipAt(QPoint at) const {
    const ApparitionDay* d = dayAt(at.x());
    const QRectF plot = plotArea(rect());
    if (!d || !d->night || !plot.contains(at)) return std::nullopt;
    const double longitude = (at.y() - plot.top()) / plot.height() * 360.0;
    const bool held = std::any_of(d->night->longitudesSeen.begin(), d->night->longitudesSeen.end(),
                                  [&](const TurnedBand& b) { return BandHolds(b, longitude); });
    return tr("%1\n%2\u00b0W %3\nObservable %4 h")
        .arg(DayText(d->at))
        .arg(longitude, 0, 'f', 0)
        .arg(held ? tr("seen") : tr("not seen"))
        .arg(d->night->observableHours, 0, 'f', 1);
}

}  // namespace kestrane
