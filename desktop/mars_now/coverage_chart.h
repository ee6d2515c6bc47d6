#pragma once
#include "apparition_chart.h"

#include <optional>

#include "apparition.h"

namespace kestrane {

// Which faces of Mars the site sees over the apparition: the dates across,
// west longitude 0 to 360 down, shaded where that longitude crosses the
// central meridian while Mars is observable. The target's longitude is a
// line, and where it is shaded are its windows. Hovering tells the date and
// the longitude; a click picks that date.
class CoverageChart final : public ApparitionChart {
    Q_OBJECT

public:
    explicit CoverageChart(QWidget* parent = nullptr);

    void setTarget(const QString& name, std::optional<double> longitude);
    bool hasCoverage() const { return hasApparition(); }

    void paintChart(QPainter& painter, const QRectF& area) const override;
    QRectF plotArea(const QRectF& area) const override;
    // The point of a date and a west longitude in `area`.
    QPointF pointOf(const Instant& at, double longitude, const QRectF& area) const;

    QSize sizeHint() const override { return {640, 240}; }
    QSize minimumSizeHint() const override { return {320, 140}; }

protected:
    std::optional<QString> toolTipAt(QPoint at) const override;

private:
    QString targetName_;
    std::optional<double> target_;
};

}  // namespace kestrane
