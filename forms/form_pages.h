#pragma once
#include <QImage>
#include <QPagedPaintDevice>
#include <functional>
#include <string>

#include "blank_forms.h"
#include "page_canvas.h"
#include "result.h"

namespace kestrane {

// A form: its pages, each painted in millimetres of A4 by `paint`.
struct FormPages {
    std::string title;
    int count = 1;
    std::function<void(PageCanvas& canvas, int page)> paint;
};

// The resolution the PDF's page is laid out at; lengths stay exact in mm.
inline constexpr int PdfDotsPerInch = 1200;

// The pages painted on a paged device (a PDF writer, the printer a print
// dialog chose) at its own resolution, from the corner of its paint area:
// a printer set to full-page mode prints every length true. False when
// the device will not start.
bool PaintFormPages(QPagedPaintDevice& device, const FormPages& form);

// The whole form as a PDF; as an SVG, its first page. Refused without the
// fonts of a Qt GUI application.
Result<std::string> FormPdf(const FormPages& form);
Result<std::string> FormSvg(const FormPages& form);
// One page on white, at `dotsPerMm`.
Result<QImage> FormImage(const FormPages& form, int page, double dotsPerMm);

// The form saved in one step as PDF or SVG, chosen by the file's extension
// (.pdf or .svg, any case), through the export's link-safe save.
Result<bool> SaveForm(const FormPages& form, const std::string& path);

}  // namespace kestrane
