#include "night_chart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "text_contrast.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

constexpr double LowestAltitude = -10;  // a little below the horizon, to see Mars rise
constexpr double HighestAltitude = 90;
// The Sun's upper limb at the horizon with refraction, then the three twilights.
constexpr double TwilightLimits[] = {-50.0 / 60.0, -6, -12, -18};
// Hours between two labels of the time axis, finest first: each divides the day.
constexpr int HourSteps[] = {1, 2, 3, 4, 6, 8, 12, 24};
constexpr double HourLabelGap = 8;  // pixels kept clear between two hour labels

QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

QString HourMinute(const CivilTime& t) {
    return QString::asprintf("%02d:%02d", t.hour, t.minute);
}

QString Degrees(double value, int decimals) { return QString::number(value, 'f', decimals) + QChar(0x00B0); }

// How deep in twilight the Sun is: 0 by day, 4 in the full night.
int TwilightDepth(double sunAltitude) {
    int depth = 0;
    for (double limit : TwilightLimits)
        if (sunAltitude < limit) ++depth;
    return depth;
}

}  // namespace

std::vector<std::size_t> HourLabelsThatFit(std::span<const double> centres, std::span<const int> localHours,
                                           double width, double gap, double left, double right) {
    const std::size_t count = std::min(centres.size(), localHours.size());
    double closest = right - left;
    for (std::size_t i = 1; i < count; ++i) closest = std::min(closest, centres[i] - centres[i - 1]);
    int step = HourSteps[std::size(HourSteps) - 1];
    for (int s : HourSteps)
        if (closest * s >= width + gap) {
            step = s;
            break;
        }
    // The step's hours, then any that a change of the clocks or the ends
    // still crowd.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < count; ++i) {
        if (localHours[i] % step != 0) continue;
        if (centres[i] - width / 2 < left || centres[i] + width / 2 > right) continue;
        if (!kept.empty() && centres[i] - centres[kept.back()] < width + gap) continue;
        kept.push_back(i);
    }
    return kept;
}

NightChart::NightChart(QWidget* parent) : QWidget(parent) {
    setObjectName("NightChart");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NightChart::showNight(const NightView& view, const Zone& zone, const QString& targetName) {
    view_ = view;
    zone_ = zone;
    targetName_ = targetName;
    why_.clear();
    update();
}

void NightChart::showWhy(const QString& why) {
    view_.reset();
    why_ = why;
    update();
}

void NightChart::setMoment(const Instant& moment) {
    moment_ = moment;
    if (view_) update();
}

QRectF NightChart::plotArea(const QRectF& area) const {
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    return area.adjusted(metrics.horizontalAdvance("-10\u00B0 "), 2.4 * line, -line, -2.4 * line);
}

void NightChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, rect());
}

void NightChart::paintChart(QPainter& painter, const QRectF& area) const {
    const QPalette& colours = palette();
    painter.fillRect(area, colours.base());
    painter.setFont(font());
    // Words at a contrast that reads, in night vision too; lines in the
    // palette's own text colour.
    const QColor text = colours.text().color();
    const QColor words = ReadableOn(text, colours.base().color());
    painter.setPen(words);
    if (!view_) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, why_);
        return;
    }
    const NightView& v = *view_;
    const QRectF plot = plotArea(area);
    const double span = DaysBetween(v.from.tt, v.to.tt);
    const auto xOf = [&](const Instant& t) { return plot.left() + DaysBetween(v.from.tt, t.tt) / span * plot.width(); };
    const auto yOf = [&](double altitude) {
        return plot.bottom() - (altitude - LowestAltitude) / (HighestAltitude - LowestAltitude) * plot.height();
    };
    const QFontMetricsF metrics(font());
    const QColor faint = Mix(colours.base().color(), text, 0.45);

    // The sky: lighter by day, darker at each twilight the Sun passes.
    const QColor night = Mix(colours.base().color(), colours.dark().color(), 0.9);
    for (std::size_t i = 0; i + 1 < v.samples.size(); ++i) {
        const double x0 = xOf(v.samples[i].time), x1 = xOf(v.samples[i + 1].time);
        const double sun = (v.samples[i].sunAltitude + v.samples[i + 1].sunAltitude) / 2;
        painter.fillRect(QRectF(x0, plot.top(), x1 - x0 + 0.5, plot.height()),
                         Mix(colours.base().color(), night, TwilightDepth(sun) / 4.0));
    }

    // The target's windows: when it is well placed and Mars observable.
    QColor window = colours.highlight().color();
    window.setAlphaF(0.28f);
    for (const FeatureWindow& w : v.night.windows)
        painter.fillRect(QRectF(QPointF(xOf(w.from), plot.top()), QPointF(xOf(w.to), plot.bottom())), window);

    // Altitudes: the horizon and every 30 degrees, then the minimum.
    for (int altitude = 0; altitude <= 90; altitude += 30) {
        painter.setPen(QPen(faint, 0));
        painter.drawLine(QPointF(plot.left(), yOf(altitude)), QPointF(plot.right(), yOf(altitude)));
        painter.setPen(words);
        painter.drawText(QRectF(area.left(), yOf(altitude) - metrics.height() / 2, plot.left() - area.left() - 3,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, Degrees(altitude, 0));
    }
    painter.setPen(QPen(text, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(v.night.minimumAltitude)),
                     QPointF(plot.right(), yOf(v.night.minimumAltitude)));
    painter.setPen(words);
    painter.drawText(QPointF(plot.left() + 4, yOf(v.night.minimumAltitude) - 3),
                     tr("minimum %1").arg(Degrees(v.night.minimumAltitude, 0)));

    // The target's transits, named at the top.
    for (const Instant& t : v.targetTransits) {
        const double x = xOf(t);
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(words);
        const QString name = targetName_ + " " + HourMinute(zone_->LocalOf(t).clock);
        const double width = metrics.horizontalAdvance(name);
        const double left = std::clamp(x - width / 2, area.left(), std::max(area.left(), area.right() - width));
        painter.drawText(QRectF(left, plot.top() - metrics.height(), width, metrics.height()), Qt::AlignCenter, name);
    }

    // Mars, as seen.
    QPainterPath mars;
    for (std::size_t i = 0; i < v.samples.size(); ++i) {
        const QPointF point(xOf(v.samples[i].time), yOf(std::max(v.samples[i].marsAltitude, LowestAltitude)));
        if (i == 0) mars.moveTo(point);
        else mars.lineTo(point);
    }
    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing);
    // On a black window (night vision) the selection's colour is kept dark
    // for the text on it: the curve takes the text's instead.
    const QColor curve = colours.window().color().lightness() < 16 ? text : colours.highlight().color();
    painter.setPen(QPen(curve, 2.5));
    painter.drawPath(mars);
    painter.restore();

    // The moment shown.
    if (moment_ && DaysBetween(v.from.tt, moment_->tt) >= 0 && DaysBetween(moment_->tt, v.to.tt) >= 0) {
        painter.setPen(QPen(text, 1.5));
        painter.drawLine(QPointF(xOf(*moment_), plot.top()), QPointF(xOf(*moment_), plot.bottom()));
    }

    // The local hours and the C.M. then, along the time axis: a tick each
    // hour, the labels as many as fit.
    painter.setPen(text);
    for (const HourMark& hour : v.hours) {
        const double x = xOf(hour.at);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    }
    painter.setPen(words);
    for (const HourLabel& label : hourLabels(area)) {
        const QRectF first(label.box.topLeft(), QSizeF(label.box.width(), metrics.height()));
        painter.drawText(first, Qt::AlignCenter, label.time);
        painter.drawText(first.translated(0, metrics.height()), Qt::AlignCenter, label.centralMeridian);
    }
    painter.drawText(QRectF(area.left(), plot.bottom() + 4, plot.left() - area.left() - 3, 2 * metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, tr("C.M."));
    painter.setPen(text);
    painter.drawRect(plot);
    painter.setPen(words);

    // What night this is.
    const Night& n = v.night;
    // The zone by name where it has one, else its offsets: two on a night the clocks change.
    const Zone zone = zone_.value_or(Zone::FixedOffset(0));
    QString zoneName = QString::fromStdString(ZoneTextAt(zone, v.from));
    const QString later = QString::fromStdString(ZoneTextAt(zone, v.to));
    if (later != zoneName) zoneName += " then " + later;
    const QString title = tr("Night of %1-%2-%3 at %4, %5; Mars as seen, times in %6")
                              .arg(n.date.year, 4, 10, QChar('0'))
                              .arg(n.date.month, 2, 10, QChar('0'))
                              .arg(n.date.day, 2, 10, QChar('0'))
                              .arg(Degrees(std::fabs(n.site.latitude), 2) + (n.site.latitude < 0 ? " S" : " N"))
                              .arg(Degrees(std::fabs(n.site.eastLongitude), 2) + (n.site.eastLongitude < 0 ? " W" : " E"))
                              .arg(zoneName);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), metrics.height() * 1.2), Qt::AlignCenter,
                     metrics.elidedText(title, Qt::ElideRight, area.width()));
}

std::vector<HourLabel> NightChart::hourLabels(const QRectF& area) const {
    if (!view_) return {};
    const NightView& v = *view_;
    const QRectF plot = plotArea(area);
    const QFontMetricsF metrics(font());
    const double span = DaysBetween(v.from.tt, v.to.tt);
    std::vector<double> centres;
    std::vector<int> localHours;
    for (const HourMark& hour : v.hours) {
        centres.push_back(plot.left() + DaysBetween(v.from.tt, hour.at.tt) / span * plot.width());
        localHours.push_back(hour.local.hour);
    }
    const double width = std::max(metrics.horizontalAdvance("00:00"), metrics.horizontalAdvance("360\u00B0"));
    // Clear of the "C.M." on the left, up to the chart's right edge.
    std::vector<HourLabel> labels;
    for (const std::size_t i : HourLabelsThatFit(centres, localHours, width, HourLabelGap, plot.left(), area.right())) {
        const HourMark& hour = v.hours[i];
        labels.push_back({HourMinute(hour.local), Degrees(PrintableAngle(hour.centralMeridian, 0), 0),
                          QRectF(centres[i] - width / 2, plot.bottom() + 4, width, 2 * metrics.height())});
    }
    return labels;
}

const NightSample* NightChart::sampleAt(double x) const {
    if (!view_ || view_->samples.empty()) return nullptr;
    const QRectF plot = plotArea(rect());
    if (x < plot.left() || x > plot.right()) return nullptr;
    const double share = (x - plot.left()) / plot.width();
    const auto index = static_cast<std::size_t>(std::lround(share * double(view_->samples.size() - 1)));
    return &view_->samples[std::min(index, view_->samples.size() - 1)];
}

bool NightChart::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const NightSample* sample = sampleAt(help->pos().x());
    if (!sample) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const QString tip = tr("%1 local (%2 UT)\nMars %3 (%4 without refraction)\nSun %5\nC.M. %6")
                            .arg(QString::fromStdString(FormatReading(zone_->LocalOf(sample->time).clock)))
                            .arg(QString::fromStdString(FormatReading(UtcToSecond(sample->time))).mid(11))
                            .arg(Degrees(sample->marsAltitude, 1))
                            .arg(Degrees(sample->marsGeometricAltitude, 1))
                            .arg(Degrees(sample->sunAltitude, 1))
                            .arg(Degrees(PrintableAngle(sample->centralMeridian, 1), 1));
    QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void NightChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !view_) return QWidget::mousePressEvent(event);
    const QRectF plot = plotArea(rect());
    const double x = event->position().x();
    if (x < plot.left() || x > plot.right()) return;
    const double share = (x - plot.left()) / plot.width();
    emit momentPicked(InstantAfter(view_->from, share * SecondsBetween(view_->from.tt, view_->to.tt)));
}

}  // namespace kestrane
