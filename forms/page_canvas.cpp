/*
 * Draws text and lines given in millimetres on a painter. Positions and widths are multiplied by
 * dotsPerMm, while fonts are set in points and scaled by the device, so the two agree only if
 * dotsPerMm matches the device's resolution.
 */
#include "page_canvas.h"

#include <QFontMetrics>
#include <QPen>

namespace kestrane {

QFont PageCanvas::font(double points, bool bold) const {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Guides the choice of a substitute where the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void PageCanvas::text(double x, double y, const QString& text, double points, bool bold, Qt::Alignment alignment) {
    painter_.setFont(font(points, bold));
    painter_.setPen(Qt::black);
    // A box wide enough for any line, placed so that its aligned edge is at x.
    constexpr double Reach = 200;
    // Right-aligned at x = 192, the box runs from -8 to 192 mm.
    const double left = alignment & Qt::AlignHCenter ? x - Reach / 2 : alignment & Qt::AlignRight ? x - Reach : x;
    painter_.drawText(rect(left, y - 10, Reach, 20), static_cast<int>(alignment | Qt::AlignVCenter), text);
}

void PageCanvas::textWithin(double x, double y, const QString& text, double points, double maxWidth) {
    // The metrics below are those of the painter's current font, so it is set before measuring.
    painter_.setFont(font(points, false));
    const QString shown = painter_.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(length(maxWidth)));
    this->text(x, y, shown, points);
}

void PageCanvas::textBox(const QRectF& box, const QString& text, double points) {
    painter_.setFont(font(points, false));
    painter_.setPen(Qt::black);
    // Without Qt::TextDontClip, what does not fit is cut at the box.
    painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void PageCanvas::line(double x1, double y1, double x2, double y2, double widthMm, const QColor& colour) {
    QPen pen(colour, length(widthMm));
    // A flat cap ends the line exactly at its end points; Qt's default square cap would add half
    // the width at each end.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(at(x1, y1), at(x2, y2));
}

}  // namespace kestrane
