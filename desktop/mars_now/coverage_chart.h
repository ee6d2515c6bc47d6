#pragma once
#include <QWidget>

#include <optional>

#include "apparition.h"

namespace kestrane {

// Which faces of Mars the site sees over the apparition: the dates across,
// west longitude 0 to 360 down, shaded where that longitude crosses the
// central meridian while Mars is observable. The target's longitude is a
// line, and where it is shaded are its windows. Hovering tells the date and
// the longitude; a click picks that date.
class CoverageChart final : public QWidget {
    Q_OBJECT

public:
    explicit CoverageChart(QWidget* parent = nullptr);

    void showApparition(const Apparition& apparition);
    void showWhy(const QString& why);
    void setTarget(const QString& name, std::optional<double> longitude);
    void setMoment(const Instant& moment);
    bool hasCoverage() const { return apparition_.has_value(); }

    void paintChart(QPainter& painter, const QRectF& area) const;
    QRectF plotArea(const QRectF& area) const;
    // The point of a date and a west longitude in `area`.
    QPointF pointOf(const Instant& at, double longitude, const QRectF& area) const;

    QSize sizeHint() const override { return {640, 240}; }
    QSize minimumSizeHint() const override { return {320, 140}; }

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
    QString targetName_;
    std::optional<double> target_;
    std::optional<Instant> moment_;
};

}  // namespace kestrane
