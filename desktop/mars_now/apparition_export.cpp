/*
 * Composes the apparition plot, the coverage chart and a line of text into one picture and saves
 * it. SaveApparitionChart has ApparitionPicture build all the bytes in memory, with Draw as the
 * callback that paints them, before it hands them on to be written. The charts paint through the
 * same paintChart as on screen, so the picture shows their present state.
 */
#include "apparition_export.h"

#include <QFontMetricsF>
#include <QPainter>

#include "apparition_plot.h"
#include "chart_export.h"
#include "coverage_chart.h"
#include "save_plan.h"

namespace kestrane {
namespace {

// The heights stack to 560 + 300 + 40 = 900, the picture's full height.
constexpr int Width = 1200, PlotHeight = 560, CoverageHeight = 300, TextHeight = 40;

// Background, text colour and font come from the plot's widget, so the picture follows its
// palette.
void Draw(QPainter& painter, const ApparitionPlot& plot, const CoverageChart& coverage, const QString& place) {
    painter.fillRect(QRectF(0, 0, Width, PlotHeight + CoverageHeight + TextHeight), plot.palette().base());
    plot.paintChart(painter, QRectF(0, 0, Width, PlotHeight));
    coverage.paintChart(painter, QRectF(0, PlotHeight, Width, CoverageHeight));
    painter.setPen(plot.palette().text().color());
    painter.setFont(plot.font());
    painter.drawText(QRectF(16, PlotHeight + CoverageHeight, Width - 32, TextHeight), Qt::AlignVCenter, place);
}

}  // namespace

QByteArray ApparitionPicture(bool png, const ApparitionPlot& plot, const CoverageChart& coverage,
                             const QString& place) {
    const QSize size(Width, PlotHeight + CoverageHeight + TextHeight);
    return PictureBytes(png, size, QObject::tr("The apparition of Mars") + " \u2014 " + place, place,
                        [&](QPainter& painter) { Draw(painter, plot, coverage, place); });
}

std::optional<QString> SaveApparitionChart(const QString& path, const ApparitionPlot& plot,
                                           const CoverageChart& coverage, const QString& place) {
    // The ending alone picks the format: "mars.PNG" gives PNG, and a path without that ending gets
    // the other format.
    const QByteArray bytes = ApparitionPicture(path.endsWith(".png", Qt::CaseInsensitive), plot, coverage, place);
    const Result<bool> saved = SaveExportFile(path.toStdString(), bytes.toStdString());
    if (!saved) return QString::fromStdString(saved.reason());
    return std::nullopt;
}

}  // namespace kestrane
