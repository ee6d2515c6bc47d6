#include "strip_map.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "mars_disc_painter.h"
#include "mars_features.h"
#include "mars_markings.h"
#include "night_vision.h"
#include "text_contrast.h"

namespace kestrane {
namespace {

constexpr double Latitudes = 70;  // north and south: the markings an observer follows
constexpr double NamePadding = 2;  // pixels of plate on each side of a name
constexpr double NameGap = 2;      // pixels kept clear between two names
constexpr double ScaleGap = 6;     // pixels kept clear between two longitudes of the scale
constexpr int ScaleSteps[] = {30, 60, 90, 180};  // degrees between the scale's longitudes, finest first
// The plates let a little of the map show through, so the names' colour is
// chosen against a plate over the brightest desert.
constexpr float PlateOpacity = 0.85f;

QString NameOf(const MarsFeature& f) { return QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size())); }

QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// The brightest pixel of the map.
QRgb BrightestGround(const QImage& map) {
    QRgb brightest = qRgb(0, 0, 0);
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            if (qGray(map.pixel(x, y)) > qGray(brightest)) brightest = map.pixel(x, y);
    return brightest;
}

QFont TargetFont(QFont font) {
    font.setBold(true);
    return font;
}

// The box of a name centred on `at`, moved inside the map where it would
// cross an edge; none when the map is too small for it.
std::optional<QRectF> NameBox(const QString& text, const QFontMetricsF& metrics, QPointF at, const QRectF& map) {
    const double width = metrics.horizontalAdvance(text) + 2 * NamePadding, height = metrics.height();
    if (width + 1 > map.width() || height + 1 > map.height()) return std::nullopt;
    // On whole pixels, where the letters' stems are drawn sharp and at their full colour.
    const double left = std::clamp(std::round(at.x() - width / 2), std::ceil(map.left()), std::floor(map.right() - width));
    const double top = std::clamp(std::round(at.y() - height / 2), std::ceil(map.top()), std::floor(map.bottom() - height));
    return QRectF(left, top, width, height);
}

}  // namespace

bool InBand(const LongitudeBand& band, double westLongitude) {
    const double from = WrapDegrees(band.from);
    const double length = WrapDegrees(band.to - band.from);
    return WrapDegrees(westLongitude - from) <= length;
}

QPointF StripPlace(const QRectF& map, AreographicPoint point, bool southUp) {
    const double across = point.westLongitude / 360.0, up = point.latitude / (2 * Latitudes);
    if (southUp) return {map.left() + across * map.width(), map.center().y() + up * map.height()};
    return {map.right() - across * map.width(), map.center().y() - up * map.height()};
}

StripMap::StripMap(QWidget* parent) : QWidget(parent) {
    setObjectName("StripMap");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StripMap::showBands(const std::vector<LongitudeBand>& bands) {
    bands_ = bands;
    update();
}

void StripMap::setSouthUp(bool southUp) {
    if (southUp_ == southUp) return;
    southUp_ = southUp;
    update();
}

void StripMap::setTarget(const QString& name, double westLongitude) {
    if (!std::isfinite(westLongitude)) return clearTarget();
    Target target{name, WrapDegrees(westLongitude), std::nullopt};
    // A marking chosen by name sits at its own latitude; a longitude typed
    // in is a meridian only.
    if (const auto feature = FindFeature(name.toStdString());
        feature && std::fabs(WrapSignedDegrees(feature->westLongitude - westLongitude)) < 0.5)
        target.latitude = feature->latitude;
    target_ = target;
    update();
}

void StripMap::clearTarget() {
    target_.reset();
    update();
}

void StripMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMap(painter, rect());
}

QRectF StripMap::mapArea(const QRectF& area) const {
    const QFontMetricsF metrics(font());
    // The latitudes on the left, a line for the orientation above, the
    // longitudes below.
    return area.adjusted(metrics.horizontalAdvance("60\u00B0 S "), metrics.height() * 1.2, -metrics.height(),
                         -metrics.height() * 1.3);
}

std::vector<StripLabel> StripMap::labels(const QRectF& area) const {
    const QRectF map = mapArea(area);
    std::vector<StripLabel> placed;
    if (target_) {
        const QFontMetricsF metrics(TargetFont(font()));
        const QString text =
            metrics.elidedText(target_->name, Qt::ElideRight, std::max(0.0, map.width() - 2 * NamePadding - 1));
        // A bare longitude is named at the top of its meridian.
        const double latitude = target_->latitude.value_or(southUp_ ? -Latitudes : Latitudes);
        if (const auto box = NameBox(text, metrics, StripPlace(map, {target_->westLongitude, latitude}, southUp_), map))
            placed.push_back({text, *box, true});
    }
    const QFontMetricsF metrics(font());
    for (const MarsFeature& f : Markings()) {
        if (f.kind == MarkingKind::Mountain || DrawnParts(f).empty() || std::fabs(f.latitude) > Latitudes - 5) continue;
        const QString name = NameOf(f);
        if (target_ && name == target_->name) continue;
        if (std::none_of(bands_.begin(), bands_.end(), [&](const LongitudeBand& b) { return InBand(b, f.westLongitude); }))
            continue;
        const auto box = NameBox(name, metrics, StripPlace(map, {WrapDegrees(f.westLongitude), f.latitude}, southUp_), map);
        if (!box) continue;
        const QRectF kept = box->adjusted(-NameGap, -NameGap, NameGap, NameGap);
        if (std::any_of(placed.begin(), placed.end(), [&](const StripLabel& l) { return l.box.intersects(kept); })) continue;
        placed.push_back({name, *box, false});
    }
    return placed;
}

const QImage& StripMap::surface() const {
    const QPalette& colours = palette();
    if (surfaceColours_ != colours.cacheKey() || surfaceSouthUp_ != southUp_) surface_ = QImage();
    if (!surface_.isNull()) return surface_;
    // One sample a degree: the map is soft-edged, and scaling smooths it.
    // The disc's ochre and seas; red alone in night vision. Drawn north up,
    // 360 W on the left.
    QImage map(360, int(2 * Latitudes), QImage::Format_RGB32);
    for (int row = 0; row < map.height(); ++row)
        for (int column = 0; column < map.width(); ++column) {
            const GroundColour ground = GroundAt(SurfaceDarkness(360 - column - 0.5, Latitudes - row - 0.5));
            map.setPixel(column, row, qRgb(int(ground.red), int(ground.green), int(ground.blue)));
        }
    if (southUp_) map = std::move(map).mirrored(true, true);
    if (colours.color(QPalette::Window) == NightVisionPalette().color(QPalette::Window)) map = InNightVision(map);
    surface_ = std::move(map);
    brightestGround_ = BrightestGround(surface_);
    surfaceColours_ = colours.cacheKey();
    surfaceSouthUp_ = southUp_;
    return surface_;
}

void StripMap::paintMap(QPainter& painter, const QRectF& area) const {
    const QPalette& colours = palette();
    const QFontMetricsF metrics(font());
    const QColor text = colours.text().color();
    painter.save();
    painter.setFont(font());
    painter.fillRect(area, colours.window());
    const QRectF map = mapArea(area);
    const auto xOf = [&](double west) { return StripPlace(map, {west, 0}, southUp_).x(); };
    const auto yOf = [&](double latitude) { return StripPlace(map, {0, latitude}, southUp_).y(); };
    painter.drawImage(map, surface());  // before brightestGround_, which it makes

    // The band that faces the Earth while Mars is observable stays clear;
    // the rest of the map is veiled.
    QPainterPath veil;
    veil.addRect(map);
    QPainterPath seen;
    for (const LongitudeBand& b : bands_) {
        const double from = WrapDegrees(b.from);
        const double to = from + WrapDegrees(b.to - b.from);
        for (double shift : {0.0, -360.0})
            seen.addRect(QRectF(QPointF(xOf(from + shift), map.top()), QPointF(xOf(to + shift), map.bottom()))
                             .normalized()
                             .intersected(map));
    }
    QColor veilColour = colours.window().color();
    veilColour.setAlphaF(0.6f);
    painter.fillPath(veil.subtracted(seen), veilColour);
    painter.setPen(QPen(colours.highlight().color(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(seen);

    // The target's meridian.
    if (target_) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        const double x = xOf(target_->westLongitude);
        painter.drawLine(QPointF(x, map.top()), QPointF(x, map.bottom()));
    }
    painter.setPen(text);
    painter.drawRect(map);

    // The names, each on a plate of the window's colour that keeps it
    // readable over seas and deserts alike: its colour is chosen against the
    // plate over the brightest desert.
    QColor plate = colours.window().color();
    const QColor nameColour = ReadableOn(text, Mix(plate, QColor(brightestGround_), 1 - PlateOpacity));
    plate.setAlphaF(PlateOpacity);
    for (const StripLabel& label : labels(area)) {
        painter.fillRect(label.box, plate);
        painter.setFont(label.target ? TargetFont(font()) : font());
        painter.setPen(nameColour);
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    }
    painter.setFont(font());
    painter.setPen(ReadableOn(text, colours.window().color()));

    // The latitudes, and the longitudes west as far apart as their numbers fit.
    for (int latitude : {-60, 0, 60})
        painter.drawText(QRectF(area.left(), yOf(latitude) - metrics.height() / 2, map.left() - area.left() - 3,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         latitude == 0 ? QString("0\u00B0") : QString("%1\u00B0 %2").arg(std::abs(latitude)).arg(latitude < 0 ? 'S' : 'N'));
    const double numberWidth = metrics.horizontalAdvance("360\u00B0");
    int step = ScaleSteps[std::size(ScaleSteps) - 1];
    for (int s : ScaleSteps)
        if (map.width() * s / 360.0 >= numberWidth + ScaleGap) {
            step = s;
            break;
        }
    for (int west = 0; west <= 360; west += 30) {
        const double x = xOf(west);
        painter.drawLine(QPointF(x, map.bottom()), QPointF(x, map.bottom() + 3));
        if (west % step != 0) continue;
        const double left = std::clamp(x - numberWidth / 2, area.left(), area.right() - numberWidth);
        painter.drawText(QRectF(left, map.bottom() + 2, numberWidth, metrics.height()), Qt::AlignCenter,
                         QString::number(west) + QChar(0x00B0));
    }
    painter.drawText(QRectF(map.left(), area.top(), map.width(), map.top() - area.top()), Qt::AlignLeft | Qt::AlignVCenter,
                     southUp_ ? tr("South up, longitudes west") : tr("North up, longitudes west"));
    painter.restore();
}

}  // namespace kestrane
