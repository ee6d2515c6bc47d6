#include "form_disc.h"

#include <QPainterPath>
#include <QPolygonF>

#include "disc_geometry.h"

namespace kestrane {

DiscFace DiscFaceOf(const LogNumbers& n) {
    return {n.northPolePositionAngle, n.defectPositionAngle, n.illuminatedFraction};
}

QString OrientationText(DiscOrientation o) {
    QString text = o.northUp ? QStringLiteral("North up") : QStringLiteral("South up");
    if (o.mirrored) text += QStringLiteral(", mirrored");
    return text;
}

void PaintFormDisc(PageCanvas& canvas, double cx, double cy, double diameterMm, const DiscFace& face,
                   DiscOrientation orientation) {
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = diameterMm / 2;
    // The disc's frame has y up; the page's runs down.
    const auto onPage = [&](DiscPoint p, double radius) { return canvas.at(cx + p.x * radius, cy - p.y * radius); };

    const std::vector<DiscPoint> defect = PhaseDefectOutline(face.defectPositionAngle, face.illuminatedFraction, orientation);
    if (!defect.empty()) {
        QPolygonF polygon;
        for (const DiscPoint& p : defect) polygon << onPage(p, r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(DefectGrey));
        painter.drawPolygon(polygon);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, canvas.length(0.3)));
    painter.drawEllipse(canvas.at(cx, cy), canvas.length(r), canvas.length(r));

    // The sky's north and east: a tick outside the limb and its letter.
    struct Mark {
        double positionAngle;
        QString letter;
    };
    for (const Mark& mark : {Mark{0, QStringLiteral("N")}, Mark{90, QStringLiteral("E")}}) {
        const DiscPoint d = DirectionOnDisc(mark.positionAngle, orientation);
        painter.setPen(QPen(Qt::black, canvas.length(0.25)));
        painter.drawLine(onPage(d, r + 0.8), onPage(d, r + 3.0));
        const QPointF letter = onPage(d, r + 5.0);
        canvas.text(letter.x() / canvas.dotsPerMm(), letter.y() / canvas.dotsPerMm(), mark.letter, 8, true,
                    Qt::AlignHCenter);
    }
    // Mars' north pole, inside the limb so that it never meets the letters.
    const DiscPoint pole = DirectionOnDisc(face.northPolePositionAngle, orientation);
    painter.setPen(QPen(Qt::black, canvas.length(0.35)));
    painter.drawLine(onPage(pole, r), onPage(pole, r - 2.5));
    painter.restore();
}

}  // namespace kestrane
