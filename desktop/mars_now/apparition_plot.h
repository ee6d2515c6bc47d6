#pragma once
#include <QWidget>

#include <optional>

#include "apparition.h"

namespace kestrane {

// The apparition's days as small multiples sharing one date axis: the
// diameter, De and Ds, Ls, the magnitude and the elongation. The events are
// lines across them all, today another; the dust-storm season and the span of
// a disc of 10" or more are shaded, and the seasons named. Hovering tells the
// day's values; a click picks that day.
class ApparitionPlot final : public QWidget {
    Q_OBJECT

public:
    explicit ApparitionPlot(QWidget* parent = nullptr);

    void showApparition(const Apparition& apparition);
    void showWhy(const QString& why);
    void setMoment(const Instant& moment);
    bool hasApparition() const { return apparition_.has_value(); }

    void paintChart(QPainter& painter, const QRectF& area) const;
    // The date axis' span in `area`: the first day at its left, the last at its right.
    QRectF plotArea(const QRectF& area) const;
    // The x of a moment in `area`.
    double xOf(const Instant& at, const QRectF& area) const;

    QSize sizeHint() const override { return {640, 420}; }
    QSize minimumSizeHint() const override { return {320, 260}; }

signals:
    void momentPicked(const kestrane::Instant& moment);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const ApparitionDay* dayAt(double x) const;

    std::optional<Apparition> apparition_;
    QString why_;
    std::optional<Instant> moment_;
};

// The day's date, as the charts label it.
QString DayText(const Instant& at);

}  // namespace kestrane
