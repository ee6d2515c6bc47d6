#pragma once
#include "apparition_chart.h"

#include <optional>

#include "apparition.h"

namespace kestrane {

// The apparition's days as small multiples sharing one date axis: the
// diameter, De and Ds, Ls, the magnitude and the elongation. The events are
// lines across them all, today another; the dust-storm season and the span of
// a disc of 10" or more are shaded, and the seasons named. Hovering tells the
// day's values; a click picks that day.
class ApparitionPlot final : public ApparitionChart {
    Q_OBJECT

public:
    explicit ApparitionPlot(QWidget* parent = nullptr);

    void paintChart(QPainter& painter, const QRectF& area) const override;
    QRectF plotArea(const QRectF& area) const override;
    // The x of a moment in `area`.
    double xOf(const Instant& at, const QRectF& area) const;

    QSize sizeHint() const override { return {640, 420}; }
    QSize minimumSizeHint() const override { return {320, 260}; }

protected:
    std::optional<QString> toolTipAt(QPoint at) const override;
};

// A day's date, as the charts label it: the date of its 0h UT names its night.
QString DayText(const Instant& day);
// The date of a moment on the local clock of `zone`.
QString LocalDayText(const Instant& at, const Zone& zone);

}  // namespace kestrane
