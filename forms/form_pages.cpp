/*
 * Turns a FormPages into PDF bytes, SVG bytes or an image, and saves the first two to a file. Each
 * route checks for fonts, sets its device's resolution, wraps the painter in a PageCanvas with the
 * matching dots per millimetre and calls the form's own paint function. That match keeps lengths,
 * which go by the canvas, in step with text, which goes by the device's resolution.
 */
#include "form_pages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>

#include "form_files.h"
#include "save_plan.h"

namespace kestrane {
namespace {

constexpr double MmPerInch = 25.4;

// Text needs the font database, which only a GUI application opens.
std::optional<Failure> NeedsFonts() {
    // The cast also fails for a plain QCoreApplication and for no application at all.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    return Failure{"drawing a form needs fonts: it runs within a Qt GUI application"};
}

std::string BytesOf(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

}  // namespace

bool PaintFormPages(QPagedPaintDevice& device, const FormPages& form) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // At 1200 dots an inch this gives about 47.24 dots a millimetre.
    PageCanvas canvas(painter, device.logicalDpiX() / MmPerInch);
    for (int page = 0; page < form.count; ++page) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (page > 0) device.newPage();
        form.paint(canvas, page);
    }
    return painter.end();
}

Result<std::string> FormPdf(const FormPages& form) {
    if (auto missing = NeedsFonts()) return *missing;
    // The inner block destroys the writer and then its buffer before the bytes are copied.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDotsPerInch);
        // With no margins the paint area starts at the paper's corner, where the canvas has its
        // origin.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        pdf.setTitle(QString::fromStdString(form.title));
        pdf.setCreator(QStringLiteral("Kestrane"));
        if (!PaintFormPages(pdf, form)) return Failure{"the PDF could not be started"};
    }
    return BytesOf(bytes);
}

Result<std::string> FormSvg(const FormPages& form) {
    if (auto missing = NeedsFonts()) return *missing;
    // A tenth of a millimetre a unit: fine lines stay fine in any viewer.
    constexpr double DotsPerMm = 10.0;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // 10 dots a millimetre is 254 an inch, so text in points matches the canvas's lengths.
        svg.setResolution(static_cast<int>(DotsPerMm * MmPerInch));
        svg.setSize(QSize(static_cast<int>(PaperWidthMm * DotsPerMm), static_cast<int>(PaperHeightMm * DotsPerMm)));
        svg.setViewBox(QRectF(0, 0, PaperWidthMm * DotsPerMm, PaperHeightMm * DotsPerMm));
        svg.setTitle(QString::fromStdString(form.title));
        QPainter painter;
        if (!painter.begin(&svg)) return Failure{"the SVG could not be started"};
        // An SVG has no background of its own; this gives the page its white.
        painter.fillRect(QRectF(0, 0, PaperWidthMm * DotsPerMm, PaperHeightMm * DotsPerMm), Qt::white);
        PageCanvas canvas(painter, DotsPerMm);
        form.paint(canvas, 0);
        painter.end();
    }
    return BytesOf(bytes);
}

Result<QImage> FormImage(const FormPages& form, int page, double dotsPerMm) {
    if (auto missing = NeedsFonts()) return *missing;
    // Adding 0.5 before the cast rounds to the nearest pixel.
    QImage image(static_cast<int>(PaperWidthMm * dotsPerMm + 0.5), static_cast<int>(PaperHeightMm * dotsPerMm + 0.5),
                 QImage::Format_RGB32);
    // Points turn into pixels at the image's own resolution, as on paper.
    image.setDotsPerMeterX(static_cast<int>(dotsPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dotsPerMm * 1000 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    PageCanvas canvas(painter, dotsPerMm);
    // A page out of range becomes the nearest one: 5 of a 3-page form gives index 2. The inner max
    // keeps the upper bound from falling below 0 when count is 0.
    form.paint(canvas, std::clamp(page, 0, std::max(0, form.count - 1)));
    painter.end();
    return image;
}

// The extension is checked before anything is drawn, and the file is written only once all the
// bytes are ready.
Result<bool> SaveForm(const FormPages& form, const std::string& path) {
    const bool pdf = HasExtension(path, ".pdf");
    if (!pdf && !HasExtension(path, ".svg")) return Failure{"a form is written as FILE.pdf or FILE.svg"};
    const Result<std::string> bytes = pdf ? FormPdf(form) : FormSvg(form);
    if (!bytes) return bytes.failure();
    return SaveExportFile(path, *bytes);
}

}  // namespace kestrane
