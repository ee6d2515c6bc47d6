#pragma once
#include <QWidget>

#include <optional>

#include "apparition.h"
#include "apparition_layout.h"
#include "zone.h"

namespace kestrane {

// What the apparition's charts share: the apparition shown (or why there
// is none) with its dates on the local clock of the zone the window shows,
// the moment marked, the day under the pointer, and a click that picks it.
// Each chart draws itself on any device through paintChart.
class ApparitionChart : public QWidget {
    Q_OBJECT

public:
    explicit ApparitionChart(QWidget* parent = nullptr);

    void showApparition(const Apparition& apparition, const Zone& zone);
    void showWhy(const QString& why);
    void setMoment(const Instant& moment);
    bool hasApparition() const { return apparition_.has_value(); }

    virtual void paintChart(QPainter& painter, const QRectF& area) const = 0;
    // The date axis' span in `area`: the first day at its left, the last at its right.
    virtual QRectF plotArea(const QRectF& area) const = 0;

signals:
    void momentPicked(const kestrane::Instant& moment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Hovering shows toolTipAt's text, or hides the tip where there is none.
    bool event(QEvent* event) override;
    virtual std::optional<QString> toolTipAt(QPoint at) const = 0;
    // The day whose local date lies under `x`.
    const ApparitionDay* dayAt(double x) const;
    // The months' first days along the foot of `plot`.
    void paintMonths(QPainter& painter, const QRectF& plot) const;
    // The reason in place of the chart, when there is no apparition to draw; false then.
    bool paintWhyNot(QPainter& painter, const QRectF& area) const;

    std::optional<Apparition> apparition_;
    DateAxis axis_;
    QString why_;
    std::optional<Instant> moment_;
};

}  // namespace kestrane
