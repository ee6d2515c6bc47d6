/*
 * Renders the night chart, the strip map and a block of text into one picture, and writes it to a
 * file. SaveNightChart picks the format from the name, NightChartPicture measures the text to
 * settle the picture's height, and PictureBytes runs the drawing on a PNG image or an SVG
 * generator and returns the bytes. PictureBytes knows nothing of what is drawn, so other charts
 * can pass it a drawing function of their own.
 */
#include "chart_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "night_chart.h"
#include "save_plan.h"
#include "strip_map.h"

namespace kestrane {
namespace {

// At a size that prints well.
constexpr int Width = 1000, ChartHeight = 420, MapHeight = 140;

// Takes the height from TextHeight, which has to wrap the same lines at the same width of 968 as
// here, or the text would run out of the picture.
void Draw(QPainter& painter, const NightChart& chart, const StripMap& strip, const QString& place,
          const QStringList& summary, int textHeight) {
    painter.fillRect(QRectF(0, 0, Width, ChartHeight + MapHeight + textHeight), chart.palette().window());
    chart.paintChart(painter, QRectF(0, 0, Width, ChartHeight));
    strip.paintMap(painter, QRectF(0, ChartHeight, Width, MapHeight));
    painter.setPen(chart.palette().text().color());
    painter.setFont(chart.font());
    const QFontMetricsF metrics(chart.font());
    double y = ChartHeight + MapHeight + metrics.height() * 0.5;
    for (const QString& line : QStringList{place} + summary) {
        const QRectF box(16, y, Width - 32, textHeight);
        const QRectF used = painter.boundingRect(box, Qt::TextWordWrap, line);
        painter.drawText(box, Qt::TextWordWrap, line);
        // Moves on by the height the wrapped line really took, so a long summary line pushes the
        // later ones down.
        y += used.height();
    }
}

// The height the place and the summary take, wrapped to the picture's width.
int TextHeight(const QFont& font, const QString& place, const QStringList& summary) {
    const QFontMetricsF metrics(font);
    double height = metrics.height();
    for (const QString& line : QStringList{place} + summary)
        height += metrics.boundingRect(QRectF(0, 0, Width - 32, 10000), Qt::TextWordWrap, line).height();
    // Rounded up, for the picture's size is in whole pixels and rounding down could clip the last
    // line.
    return static_cast<int>(std::ceil(height));
}

}  // namespace

QByteArray NightChartPicture(bool png, const NightChart& chart, const StripMap& strip, const QString& place,
                             const QStringList& summary) {
    const int textHeight = TextHeight(chart.font(), place, summary);
    const QSize size(Width, ChartHeight + MapHeight + textHeight);
    return PictureBytes(png, size, QObject::tr("Mars through the night") + " \u2014 " + place,
                        (QStringList{place} + summary).join('\n'),
                        [&](QPainter& painter) { Draw(painter, chart, strip, place, summary, textHeight); });
}

QByteArray PictureBytes(bool png, QSize size, const QString& title, const QString& description,
                        const std::function<void(QPainter&)>& draw) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (png) {
        // Twice the pixels at a device ratio of 2: a picture 1000 by 640 becomes 2000 by 1280,
        // while draw keeps to the same coordinates as for SVG. The image's memory starts out
        // undefined, so draw has to fill the whole background, as Draw does first.
        QImage picture(size * 2, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        QPainter painter(&picture);
        draw(painter);
        // The painter must be finished with the image before it is encoded.
        painter.end();
        picture.save(&bytes, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // QSvgGenerator writes them into the XML as given: a site's "&" would
        // leave a file no reader opens.
        svg.setTitle(title.toHtmlEscaped());
        svg.setDescription(description.toHtmlEscaped());
        // Declared after the generator, so it is destroyed first; ending the painting is what
        // completes the SVG in the buffer, before the bytes are read below.
        QPainter painter(&svg);
        draw(painter);
    }
    return bytes.data();
}

std::optional<QString> SaveNightChart(const QString& path, const NightChart& chart, const StripMap& strip,
                                      const QString& place, const QStringList& summary) {
    // The case of the ending does not matter, and any other name gives SVG: mars.PNG is written as
    // PNG, mars.jpg as SVG.
    const QByteArray bytes = NightChartPicture(path.endsWith(".png", Qt::CaseInsensitive), chart, strip, place, summary);
    // Written in one step, never through a link another user planted.
    const Result<bool> saved = SaveExportFile(path.toStdString(), bytes.toStdString());
    if (!saved) return QString::fromStdString(saved.reason());
    return std::nullopt;
}

}  // namespace kestrane
