#pragma once
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace kestrane {

// A sheet of paper measured in millimetres from its top-left corner, over a
// painter on any device (PDF, SVG, image). Lengths are converted at the
// device's own resolution and fonts are sized in points, so that a form
// prints at its true size wherever it is painted.
class PageCanvas {
public:
    PageCanvas(QPainter& painter, double dotsPerMm) : painter_(painter), dotsPerMm_(dotsPerMm) {}

    QPainter& painter() { return painter_; }
    double dotsPerMm() const { return dotsPerMm_; }
    QPointF at(double x, double y) const { return {x * dotsPerMm_, y * dotsPerMm_}; }
    double length(double mm) const { return mm * dotsPerMm_; }
    QRectF rect(double x, double y, double width, double height) const { return {at(x, y), at(x + width, y + height)}; }

    // One line of text, its left (or centre, or right) end at x and its
    // middle at y.
    void text(double x, double y, const QString& text, double points, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft);
    // One line, left-aligned, cut short with an ellipsis past maxWidth mm.
    void textWithin(double x, double y, const QString& text, double points, double maxWidth);
    // Text wrapped at words within a box, and cut at its edges.
    void textBox(const QRectF& box, const QString& text, double points);
    void line(double x1, double y1, double x2, double y2, double widthMm, const QColor& colour = Qt::black);

private:
    QFont font(double points, bool bold) const;
    QPainter& painter_;
    double dotsPerMm_;
};

}  // namespace kestrane
