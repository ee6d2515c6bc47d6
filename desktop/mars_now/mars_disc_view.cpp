#include "mars_disc_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <numbers>

#include "angles.h"
#include "mars_features.h"
#include "night_vision.h"

namespace kestrane {
namespace {

// How far from a feature's centre the pointer may be for its name to show.
constexpr double FeatureReach = 10.0;

}  // namespace

MarsDiscView::MarsDiscView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName("MarsDisc");
}

void MarsDiscView::show(const std::optional<MarsObservation>& observation, DiscOrientation orientation) {
    const bool same = observation_.has_value() == observation.has_value() &&
                      orientation.northUp == orientation_.northUp && orientation.mirrored == orientation_.mirrored &&
                      (!observation || looksTheSame(*observation, *observation_));
    if (same && !cache_.isNull()) return;
    observation_ = observation;
    orientation_ = orientation;
    cache_ = QImage();
    update();
}

bool MarsDiscView::looksTheSame(const MarsObservation& a, const MarsObservation& b) const {
    // The surface turns 0.004 degrees a second: a redraw waits until the
    // picture would move half a device pixel at the centre of the disc.
    const double radius = 0.5 * discRect().width() * devicePixelRatioF();
    const double limit = radius > 0.5 ? Degrees(0.5 / radius) : 0.1;
    const auto near = [limit](double x, double y) { return std::fabs(x - y) < limit; };
    return near(a.centralMeridian, b.centralMeridian) && near(a.subSolarLongitude, b.subSolarLongitude) &&
           near(a.subEarthLatitude, b.subEarthLatitude) && near(a.subSolarLatitude, b.subSolarLatitude) &&
           near(a.northPolePositionAngle, b.northPolePositionAngle) && near(a.solarLongitude, b.solarLongitude);
}

void MarsDiscView::setNightVision(bool on) {
    if (on == nightVision_) return;
    nightVision_ = on;
    cache_ = QImage();
    update();
}

QRect MarsDiscView::discRect() const {
    const int side = std::min(width(), height());
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void MarsDiscView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!observation_) {
        painter.setPen(nightVision_ ? NightVisionPalette().color(QPalette::PlaceholderText) : QColor(Qt::gray));
        painter.drawText(rect(), Qt::AlignCenter, tr("No precise ephemeris\noutside 1900 to 2100"));
        return;
    }
    const QRect disc = discRect();
    const qreal ratio = devicePixelRatioF();
    const int side = static_cast<int>(std::lround(disc.width() * ratio));
    if (cache_.isNull() || cache_.width() != side) {
        cache_ = painter_.render(side, *observation_, orientation_);
        if (nightVision_) cache_ = InNightVision(cache_, NightVisionPictureBrightest);
        cache_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(disc.topLeft(), cache_);
}

bool MarsDiscView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect disc = discRect();
        std::optional<MarsFeature> feature;
        if (observation_ && disc.width() > 0) {
            const QPointF unit((help->pos().x() - disc.left()) / double(disc.width()),
                               (help->pos().y() - disc.top()) / double(disc.height()));
            if (const auto point = MarsDiscPainter::pointAt(unit, *observation_, orientation_))
                feature = NearestFeature(point->westLongitude, point->latitude, FeatureReach);
        }
        if (feature) {
            QToolTip::showText(help->globalPos(),
                               QString::fromUtf8(feature->name.data(), static_cast<qsizetype>(feature->name.size())), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kestrane
