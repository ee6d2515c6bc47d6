/*
 * Paints the apparition's days as five stacked rows over one date axis, and makes the date and
 * tooltip texts that go with them. paintChart works from back to front: shadings, then each row's
 * frame, scale and curves, then the event lines and names, the months, and last the current
 * moment. Rows() says what each row plots; the layout functions give spans, events and fractions,
 * which are scaled here to plotArea. Series and shading colours go through Ink and Shade, which
 * turn to reds on a dark palette. The apparition and the moment are held by the base chart and
 * only read here.
 */
#include "apparition_plot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

#include "apparition_layout.h"
#include "text_contrast.h"

namespace kestrane {
namespace {

// One curve: how to read its value from a day, and its colour before Ink adapts it. An empty name
// gets no legend entry.
struct Series {
    const char* name;
    std::function<double(const ApparitionDay&)> value;
    QColor colour;
};

// The series of a row share one vertical scale, so they should be in the same unit.
struct Row {
    QString title;
    std::vector<Series> series;
};

// The order matters to paintChart, which goes by index: row 0 carries the large disc's shading,
// row 2 the season names, and row 3 is drawn upside down. Moving or inserting a row means changing
// those too.
std::vector<Row> Rows() {
    return {
        {QObject::tr("Diameter (\u2033)"), {{"", [](const ApparitionDay& d) { return d.apparentDiameter; }, QColor(200, 60, 40)}}},
        {QObject::tr("De, Ds (\u00b0)"),
         {{"De", [](const ApparitionDay& d) { return d.subEarthLatitude; }, QColor(40, 110, 200)},
          {"Ds", [](const ApparitionDay& d) { return d.subSolarLatitude; }, QColor(210, 140, 20)}}},
        {QObject::tr("Ls (\u00b0)"), {{"", [](const ApparitionDay& d) { return d.solarLongitude; }, QColor(120, 80, 170)}}},
        {QObject::tr("Magnitude"), {{"", [](const ApparitionDay& d) { return d.magnitude; }, QColor(30, 140, 90)}}},
        {QObject::tr("Elongation (\u00b0)"), {{"", [](const ApparitionDay& d) { return d.elongation; }, QColor(90, 90, 90)}}},
    };
}

// Night vision is recognised by the palette alone: a base colour of lightness under 60 out of 255.
// Ink, Shade and the frame round the large disc all turn on this test.
bool ShadedDark(const QPalette& palette) { return palette.base().color().lightness() < 60; }

// Lines need only stand out from their field (3:1); darker or lighter where they would not.
QColor Ink(const QPalette& palette, const QColor& colour) {
    // On a dark field the hue is lost and only lightness remains, squeezed into 150 to 255 so that
    // no line gets too dim: the diameter's (200, 60, 40) has lightness 120 and becomes a red of
    // about 199.
    const QColor field = palette.base().color();
    // On night vision's black, reds only: the colour's lightness in a red.
    if (ShadedDark(palette)) return QColor::fromHsv(0, 255, 150 + colour.lightness() * 105 / 255);
    return ContrastRatio(colour, field) >= 3 ? colour : ReadableOn(colour, field);
}

// A tint of black would not show in night vision: there a shading is the
// brightest red that the text over it still reads on.
QColor Shade(const QPalette& palette, QColor tint, int alpha) {
    if (!ShadedDark(palette)) return tint.setAlpha(alpha), tint;
    // Raised one step at a time from black, stopping before the first red that would bring the
    // text below ReadableContrast. If even a red of 1 fails, the shading stays black.
    int red = 0;
    while (red < 255 && ContrastRatio(palette.text().color(), QColor(red + 1, 0, 0)) >= ReadableContrast) ++red;
    return QColor(red, 0, 0);
}

}  // namespace

namespace {

// Zero-padded to a fixed width, as in 2027-03-05.
QString DateText(int year, int month, int day) {
    return QString("%1-%2-%3").arg(year, 4, 10, QChar('0')).arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0'));
}

}  // namespace

QString DayText(const Instant& day) { return DateText(day.utc.year, day.utc.month, day.utc.day); }

// May differ from DayText for the same instant: 22:30 UT on the 4th is already the 5th on a clock
// two hours ahead.
QString LocalDayText(const Instant& at, const Zone& zone) {
    const CivilTime local = zone.LocalOf(at).clock;
    return DateText(local.year, local.month, local.day);
}

ApparitionPlot::ApparitionPlot(QWidget* parent) : ApparitionChart(parent) {}

// xOf and paintChart both take their rectangle from here, so a moment's x agrees with the lines
// drawn. With a font 20 pixels high, the plot begins 56 below the top of the area and ends 32
// above its bottom.
QRectF ApparitionPlot::plotArea(const QRectF& area) const {
    const QFontMetricsF metrics(font());
    // Room at the left for the rows' scales, at the top for the events' names, below for the months.
    return area.adjusted(metrics.horizontalAdvance("-000.0") + 12, metrics.height() * 2.8, -12,
                         -metrics.height() * 1.6);
}

// Not clamped: a moment before the first day or after the last gets an x outside the plot. Without
// an apparition it is the left edge.
double ApparitionPlot::xOf(const Instant& at, const QRectF& area) const {
    const QRectF plot = plotArea(area);
    if (!apparition_) return plot.left();
    return plot.left() + DateFraction(apparition_->days, at) * plot.width();
}

void ApparitionPlot::paintChart(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QPalette& pal = palette();
    painter.fillRect(area, pal.base());
    painter.setFont(font());
    const QColor text = pal.text().color();
    // A false return ends the painting here, with the painter's state restored as on the normal
    // way out. Everything below dereferences apparition_, so true has to mean that there is one.
    if (!paintWhyNot(painter, area)) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& days = apparition_->days;
    const QRectF plot = plotArea(area);
    const QFontMetricsF metrics(font());
    // Spaces the days by index, while seasons, events and the moment are placed by time through
    // DateFraction. The two agree as long as the days are evenly spaced. Of 101 days over 500
    // pixels, day 20 lies 100 pixels in.
    auto xAt = [&](std::size_t i) { return plot.left() + plot.width() * double(i) / double(days.size() - 1); };

    // The dust-storm season and the large disc behind everything.
    const QColor dust = Shade(pal, pal.highlight().color(), 40);
    for (const DaySpan& span : DustSeasonSpans(days))
        painter.fillRect(QRectF(QPointF(xAt(span.first), plot.top()), QPointF(xAt(span.last), plot.bottom())), dust);
    const QColor large = Shade(pal, Ink(pal, QColor(200, 60, 40)), 50);
    const std::vector<Row> rows = Rows();
    const double rowHeight = plot.height() / double(rows.size());
    for (const DaySpan& span : LargeDiscSpans(days)) {
        const QRectF box(QPointF(xAt(span.first), plot.top()), QPointF(xAt(span.last), plot.top() + rowHeight));
        painter.fillRect(box, large);
        // One shade in night vision, so the large disc's span is framed to tell it from the season's.
        if (ShadedDark(pal)) painter.setPen(QPen(pal.mid().color(), 1, Qt::DotLine)), painter.drawRect(box);
    }

    // Each row with its own scale.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QRectF box(plot.left(), plot.top() + rowHeight * double(r), plot.width(), rowHeight);
        // Keeps the curves clear of the title line above and of the frame below.
        const QRectF inner = box.adjusted(0, metrics.height() * 1.1, 0, -4);
        // The limits start beyond any plotted value, so the first day replaces both. They run over
        // all the row's series, which puts De and Ds on one scale.
        double low = 1e9, high = -1e9;
        for (const Series& s : rows[r].series)
            for (const ApparitionDay& d : days) low = std::min(low, s.value(d)), high = std::max(high, s.value(d));
        // A flat row would divide by zero in yOf; it gets a range of 1 instead and is drawn along
        // the bottom, or along the top when flipped.
        if (high - low < 1e-6) high = low + 1;
        const bool flip = r == 3;  // brighter upwards
        // Smaller magnitudes are brighter, so the flipped row has its lowest value on top: for
        // -1.2 to 1.8, -1.2 is at the top and 0.3 halfway down.
        auto yOf = [&](double v) {
            const double f = (v - low) / (high - low);
            return flip ? inner.top() + f * inner.height() : inner.bottom() - f * inner.height();
        };
        painter.setPen(QPen(pal.mid().color(), 1));
        painter.drawRect(box);
        painter.setPen(text);
        painter.drawText(QRectF(box.left() + 4, box.top() + 1, box.width() - 8, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, rows[r].title);
        // The scale's labels are swapped along with the curve, so each stands beside the value
        // drawn at its height.
        const double shownTop = flip ? low : high, shownBottom = flip ? high : low;
        painter.drawText(QRectF(area.left(), inner.top() - metrics.height() / 2, plot.left() - area.left() - 4,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(shownTop, 'f', 1));
        painter.drawText(QRectF(area.left(), inner.bottom() - metrics.height() / 2, plot.left() - area.left() - 4,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(shownBottom, 'f', 1));
        double legend = box.left() + 8 + metrics.horizontalAdvance(rows[r].title) + 12;
        for (const Series& s : rows[r].series) {
            const QColor ink = Ink(pal, s.colour);
            QPainterPath path;
            double previous = s.value(days.front());
            for (std::size_t i = 0; i < days.size(); ++i) {
                // From 359.8 to 0.3 the step is 359.5, more than 180, so the path is lifted and
                // starts anew at the foot of the row.
                const double v = s.value(days[i]);
                // Ls wraps from 360 back to 0: no line across the row.
                if (i == 0 || std::abs(v - previous) > 180) path.moveTo(xAt(i), yOf(v));
                else path.lineTo(xAt(i), yOf(v));
                previous = v;
            }
            // The second of a row dashed, for when the colours do not tell them apart.
            painter.setPen(QPen(ink, 1.6, &s == &rows[r].series.front() ? Qt::SolidLine : Qt::DashLine));
            painter.drawPath(path);
            // Written while the pen still has the series' colour, which is what ties the name to
            // its curve. The legend position then moves on for the next name.
            if (*s.name) {
                painter.drawText(QPointF(legend, box.top() + metrics.ascent() + 1), s.name);
                legend += metrics.horizontalAdvance(s.name) + 10;
            }
        }
        if (r == 2) {
            // The seasons named where they begin, none over another.
            double nameEnd = -1e9;
            for (const SeasonStart& season : apparition_->seasons) {
                const double x = plot.left() + DateFraction(days, season.at) * plot.width();
                painter.setPen(QPen(text, 1, Qt::DotLine));
                painter.drawLine(QPointF(x, inner.top()), QPointF(x, box.bottom()));
                painter.setPen(text);
                const QString name = QString::fromStdString(NorthernSeasonName(season.solarLongitude));
                const double width = metrics.horizontalAdvance(name);
                // Near the right edge the name goes before its line.
                const double left = x + 3 + width > plot.right() ? x - 3 - width : x + 3;
                // Only the name is left out when it would come within 6 pixels of the one before;
                // the season's dotted line is already drawn.
                if (left < nameEnd + 6) continue;
                painter.drawText(QPointF(left, box.bottom() - 4), name);
                nameEnd = left + width;
            }
        }
    }

    // The events across all rows; those a few pixels apart share a name,
    // and the names take the first of three lines where they fit.
    const std::vector<ApparitionEvent> events = ApparitionEvents(*apparition_);
    // Each mark holds the x of its first event and the names joined to it.
    std::vector<std::pair<double, QString>> marks;
    for (const ApparitionEvent& e : events) {
        const double x = plot.left() + DateFraction(days, e.at) * plot.width();
        painter.setPen(QPen(pal.windowText().color(), 1, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString name = QObject::tr(e.name.c_str());
        // Relies on the events being in time order. The distance is taken from the group's first
        // event, not its latest: at 100, 104 and 107 the first two share a name and the third
        // starts a mark of its own.
        if (!marks.empty() && x - marks.back().first < 6) marks.back().second += ", " + name;
        else marks.emplace_back(x, name);
    }
    painter.setPen(text);
    // The right end of the last name on each line, starting far to the left so that the first name
    // fits on the top one.
    double lineEnds[3] = {-1e9, -1e9, -1e9};
    for (const auto& [x, name] : marks) {
        const double width = metrics.horizontalAdvance(name);
        // Centred on its line, but pushed inwards at the edges so that the name is not cut off.
        const double left = std::clamp(x - width / 2, area.left() + 2, area.right() - width - 2);
        // Two names 80 wide centred at 100 and 150 would span 60 to 140 and 110 to 190, so the
        // second drops a line. The third line takes whatever fits on neither of the others.
        int line = 0;
        while (line < 2 && left < lineEnds[line] + 6) ++line;
        lineEnds[line] = left + width;
        // Three lines spaced at 0.86 of the font's height end about 2.72 heights down, within the
        // 2.8 that plotArea keeps free above the rows.
        painter.drawText(QPointF(left, area.top() + metrics.ascent() + 1 + line * metrics.height() * 0.86), name);
    }
    // The shadings named.
    for (const DaySpan& span : DustSeasonSpans(days))
        if (xAt(span.last) - xAt(span.first) > metrics.horizontalAdvance(QObject::tr("Dust-storm season")) + 8)
            painter.drawText(QRectF(QPointF(xAt(span.first), plot.bottom() - metrics.height() - 2),
                                    QPointF(xAt(span.last), plot.bottom())),
                             Qt::AlignCenter, QObject::tr("Dust-storm season"));
    for (const DaySpan& span : LargeDiscSpans(days))
        painter.drawText(QPointF(xAt(span.first) + 3, plot.top() + rowHeight - 6), QObject::tr("\u2265 10\u2033"));

    paintMonths(painter, plot);

    if (moment_) {
        const double f = DateFraction(days, *moment_);
        // A moment outside the days is not drawn, since its line would fall over the scales or the
        // margin.
        if (f >= 0 && f <= 1) {
            const double x = plot.left() + f * plot.width();
            painter.setPen(QPen(Ink(pal, QColor(220, 30, 30)), 2));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    painter.restore();
}

// Only the x counts, so hovering over any row gives all the values of that day; where no day is
// found there is no tip.
std::optional<QString> ApparitionPlot::toolTipAt(QPoint at) const {
    const ApparitionDay* d = dayAt(at.x());
    if (!d) return std::nullopt;
    return tr("%1\nDiameter %2\u2033  magnitude %3\nDe %4\u00b0  Ds %5\u00b0  Ls %6\u00b0\n"
              "Elongation %7\u00b0  distance %8 au")
        .arg(DayText(d->at))
        .arg(d->apparentDiameter, 0, 'f', 1)
        .arg(d->magnitude, 0, 'f', 2)
        .arg(d->subEarthLatitude, 0, 'f', 1)
        .arg(d->subSolarLatitude, 0, 'f', 1)
        .arg(d->solarLongitude, 0, 'f', 1)
        .arg(d->elongation, 0, 'f', 1)
        .arg(d->distance, 0, 'f', 3);
}

}  // namespace kestrane
