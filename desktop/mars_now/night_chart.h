#pragma once
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

#include "night_view.h"
#include "zone.h"

namespace kestrane {

// An hour labelled along the time axis: the local time above the C.M.,
// both in `box`.
struct HourLabel {
    QString time;
    QString centralMeridian;
    QRectF box;
};

// Which of the hour marks at `centres` (in order along the axis) to label
// with a label `width` wide, so that no two labels come within `gap` and
// each lies between `left` and `right`: every hour, or every Nth local hour
// (N as small as fits) on a clock that reads well, and never two too close
// across a change of the clocks.
std::vector<std::size_t> HourLabelsThatFit(std::span<const double> centres, std::span<const int> localHours,
                                           double width, double gap, double left, double right);

// The night at the site: Mars' altitude over the twilight bands, the minimum
// altitude, the C.M. at each local hour, the target's transits and its
// windows, and a line at the moment shown. Hovering tells the time, the
// altitude and the C.M.; a click picks that moment.
class NightChart final : public QWidget {
    Q_OBJECT

public:
    explicit NightChart(QWidget* parent = nullptr);

    void showNight(const NightView& view, const Zone& zone, const QString& targetName);
    // No chart, and why (no site, a year the ephemeris cannot read).
    void showWhy(const QString& why);
    void setMoment(const Instant& moment);

    bool hasNight() const { return view_.has_value(); }
    // Draws the chart into `area` of any device: the widget, an SVG, a PNG.
    void paintChart(QPainter& painter, const QRectF& area) const;

    // The hours paintChart labels in `area`, thinned to fit its width.
    std::vector<HourLabel> hourLabels(const QRectF& area) const;

    QSize sizeHint() const override { return {640, 300}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

signals:
    void momentPicked(const Instant& moment);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF plotArea(const QRectF& area) const;
    const NightSample* sampleAt(double x) const;

    std::optional<NightView> view_;
    std::optional<Zone> zone_;
    QString targetName_;
    QString why_;
    std::optional<Instant> moment_;
};

}  // namespace kestrane
