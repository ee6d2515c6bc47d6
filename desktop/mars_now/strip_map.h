#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "night_view.h"
#include "surface_projection.h"

namespace kestrane {

// A name on the map and the box it is drawn in, on its backing plate.
struct StripLabel {
    QString text;
    QRectF box;
    bool target = false;
};

// Mars unrolled as a map from 0 to 360 degrees west, latitudes 70 N to 70 S:
// north up with west longitudes growing to the left, as published maps of
// Mars are drawn, or turned over to south up like the disc in the eyepiece.
// It shows the band of longitudes that turns across the central meridian
// while Mars is observable, names the markings in it, and always names the
// target.
class StripMap final : public QWidget {
    Q_OBJECT

public:
    explicit StripMap(QWidget* parent = nullptr);

    void showBands(const std::vector<LongitudeBand>& bands);
    const std::vector<LongitudeBand>& bands() const { return bands_; }

    void setSouthUp(bool southUp);
    bool southUp() const { return southUp_; }

    // The marking or the longitude aimed at: marked along its meridian and
    // named before any other name, at its latitude when it is a marking.
    // A longitude that is not a number leaves no target.
    void setTarget(const QString& name, double westLongitude);
    void clearTarget();

    // Draws the map into `area` of any device.
    void paintMap(QPainter& painter, const QRectF& area) const;
    // Where paintMap puts the map itself inside `area`, the scales around it.
    QRectF mapArea(const QRectF& area) const;
    // The names paintMap draws in `area`: the target first, each inside the
    // map and clear of the others.
    std::vector<StripLabel> labels(const QRectF& area) const;

    QSize sizeHint() const override { return {640, 130}; }
    QSize minimumSizeHint() const override { return {320, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Target {
        QString name;
        double westLongitude = 0;
        std::optional<double> latitude;  // none for a bare longitude
    };

    const QImage& surface() const;

    std::vector<LongitudeBand> bands_;
    bool southUp_ = false;
    std::optional<Target> target_;
    mutable QImage surface_;  // the map in the palette's colours, made when first drawn
    mutable qint64 surfaceColours_ = 0;
    mutable bool surfaceSouthUp_ = false;
    mutable QRgb brightestGround_ = 0;
};

// Whether a west longitude lies in a band (which may run through 360).
bool InBand(const LongitudeBand& band, double westLongitude);

// Where a point of the surface lies on the map drawn in `map`. Longitudes
// are not wrapped: beyond 0 to 360 they lie past the map's edges.
QPointF StripPlace(const QRectF& map, AreographicPoint point, bool southUp);

}  // namespace kestrane
