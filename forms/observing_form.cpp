/*
 * Lays out a log entry's one-page observing form. ObservingFormPages returns a paint function that
 * works down the page: title, disc, caption, two columns of rows, notes box and footer. The row
 * builders turn the entry into label and value pairs, and an empty value is their signal to
 * PaintRows to draw a writing line. Each block's position follows from the one above it, so a
 * change of height higher up moves what is below.
 */
#include "observing_form.h"

#include <cmath>
#include <utility>
#include <vector>

#include "form_texts.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

// Millimetres, like the other lengths here except the font sizes, which are in points.
constexpr double Margin = 18.0;
constexpr double LabelPoints = 9, ValuePoints = 10, RowHeight = 6.2;

using Rows = std::vector<std::pair<QString, QString>>;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

Rows TimeAndPlace(const LogEntry& e) {
    // A missing end or site still gets its row, with an empty value, so that it can be filled in
    // by hand.
    Rows rows{{QStringLiteral("UT start"), UtText(e.start)},
              {QStringLiteral("UT end"), e.end ? UtText(*e.end) : QString()}};
    rows.push_back({QStringLiteral("Site"), Text(e.siteName)});
    rows.push_back({QStringLiteral("Position"), e.site ? SiteText(*e.site) : QString()});
    rows.push_back({QStringLiteral("Zone"), Text(e.siteZone)});
    return rows;
}

Rows MarsNumbers(const LogEntry& e) {
    const LogNumbers& n = e.atStart;
    // Only the C.M. uses the numbers at the end; every other row holds for the start.
    Rows rows{{e.atEnd ? QStringLiteral("C.M. range") : QStringLiteral("C.M."), CentralMeridianText(n, e.atEnd)},
              {QStringLiteral("De"), LatitudeText(n.subEarthLatitude)},
              {QStringLiteral("Ds"), LatitudeText(n.subSolarLatitude)},
              {QStringLiteral("Ls"), DegreesText(n.solarLongitude)},
              {QStringLiteral("Diameter"), DiameterText(n.apparentDiameter)},
              {QStringLiteral("P"), DegreesText(n.northPolePositionAngle)},
              {QStringLiteral("Q"), DegreesText(n.defectPositionAngle)},
              {QStringLiteral("Phase angle"), DegreesText(n.phaseAngle)},
              {QStringLiteral("Illuminated"), PercentText(n.illuminatedFraction)},
              {QStringLiteral("Magnitude"), QString::number(n.magnitude, 'f', 2)}};
    // Unlike the rows for time and place, an altitude that is not known is left out altogether.
    if (n.marsAltitude) rows.push_back({QStringLiteral("Mars' altitude"), DegreesText(*n.marsAltitude)});
    if (n.sunAltitude) rows.push_back({QStringLiteral("Sun's altitude"), DegreesText(*n.sunAltitude)});
    return rows;
}

Rows ObserverRows(const ObserverFields& f) {
    // The 'g' format prints no trailing zeros: 200 gives "200 mm" and 203.2 gives "203.2 mm".
    return {{QStringLiteral("Observer"), Text(f.observer)},
            {QStringLiteral("Instrument"), Text(f.instrument)},
            {QStringLiteral("Aperture"), f.apertureMillimetres ? QString::number(*f.apertureMillimetres, 'g', 6) + QStringLiteral(" mm") : QString()},
            {QStringLiteral("Magnification"), f.magnification ? QString::number(*f.magnification) + QChar(0xD7) : QString()},
            {QStringLiteral("Filters"), Text(f.filters)},
            {QStringLiteral("Seeing"), f.seeing ? Text(SeeingText(*f.seeing)) : QString()},
            {QStringLiteral("Transparency"), Text(f.transparency)}};
}

// A heading and its rows, labels left and values beside them; a line to
// write on where a value is empty. Returns where the next block may start.
double PaintRows(PageCanvas& canvas, double x, double y, double width, const QString& heading, const Rows& rows) {
    canvas.text(x, y, heading, 11, true);
    y += RowHeight + 1;
    constexpr double LabelWidth = 27;
    for (const auto& [label, value] : rows) {
        canvas.text(x, y, label, LabelPoints);
        if (value.isEmpty()) canvas.line(x + LabelWidth, y + 1.8, x + width, y + 1.8, 0.15, Qt::gray);
        else canvas.textWithin(x + LabelWidth, y, value, ValuePoints, width - LabelWidth);
        y += RowHeight;
    }
    // Five rows take 7.2 + 5 × 6.2 + 3 = 41.2 mm in all, heading and gap included.
    return y + 3;
}

}  // namespace

ObservingFormLayout ObservingFormLayoutOf(const FormOptions& options) {
    const double diameter = DiscStandardOf(options.standard).diameterMm;
    // The marks' upper edge stays 40 mm down for either standard: the centre is at 40 + 7 + 21 =
    // 68 mm for a 42 mm disc, and at 72 mm for a 50 mm one.
    return {PaperWidthMm / 2, 40 + DiscMarksReach + diameter / 2, diameter};
}

FormPages ObservingFormPages(const LogEntry& entry, const FormOptions& options) {
    FormPages form;
    // The first 16 characters end at the minutes: "2027-01-03 21:30".
    form.title = "Mars observing form " + FormatReading(UtcToSecond(entry.start)).substr(0, 16) + " UT";
    // Entry and options are captured by copy, because the function runs after this call has
    // returned. The page number is ignored: count stays at its default of 1.
    form.paint = [entry, options](PageCanvas& canvas, int) {
        const ObservingFormLayout layout = ObservingFormLayoutOf(options);
        const DiscStandardRow& standard = DiscStandardOf(options.standard);
        canvas.text(Margin, Margin, QStringLiteral("Mars observing form"), 16, true);
        canvas.text(PaperWidthMm - Margin, Margin, UtText(entry.start), 11, false, Qt::AlignRight);
        canvas.line(Margin, Margin + 5, PaperWidthMm - Margin, Margin + 5, 0.3);

        PaintFormDisc(canvas, layout.discCentreX, layout.discCentreY, layout.discDiameter, DiscFaceOf(entry.atStart),
                      options.orientation);
        // Clears the marks under the limb: 68 + 21 + 7 + 3 = 99 mm for the 42 mm disc.
        const double below = layout.discCentreY + layout.discDiameter / 2 + DiscMarksReach + 3;
        canvas.text(PaperWidthMm / 2, below,
                    OrientationText(options.orientation) + QStringLiteral(" \u00B7 ") + QString::fromUtf8(standard.name) +
                        QStringLiteral(" disc, ") + QString::number(standard.diameterMm) +
                        QStringLiteral(" mm \u00B7 shaded: the phase defect at Q \u00B7 tick: Mars' north pole (P)"),
                    7.5, false, Qt::AlignHCenter);

        const double top = below + 9;
        // On A4's 210 mm each column is (210 - 36 - 10) / 2 = 82 mm wide, with 10 mm between them.
        const double column = (PaperWidthMm - 2 * Margin - 10) / 2;
        const double right = Margin + column + 10;
        const double left = PaintRows(canvas, Margin, top, column, QStringLiteral("Mars, computed by Kestrane"), MarsNumbers(entry));
        double y = PaintRows(canvas, right, top, column, QStringLiteral("Time and place"), TimeAndPlace(entry));
        // Starts where the block above it ended, while the left column keeps its own count from
        // top.
        y = PaintRows(canvas, right, y, column, QStringLiteral("The observer"), ObserverRows(entry.fields));

        // The notes start below the longer column, so neither can run into them.
        const double notesTop = std::max(left, y);
        canvas.text(Margin, notesTop, QStringLiteral("Notes"), 11, true);
        // The height is what remains, so the box's lower edge stays 28 mm above the paper's foot,
        // wherever the notes begin, and leaves the footer its room.
        const QRectF box = canvas.rect(Margin, notesTop + 4, PaperWidthMm - 2 * Margin, PaperHeightMm - Margin - 10 - notesTop - 4);
        canvas.painter().setPen(QPen(Qt::gray, canvas.length(0.15)));
        canvas.painter().drawRect(box);
        // The box is already in device units, so the 2 mm inset has to be converted too.
        canvas.textBox(box.adjusted(canvas.length(2), canvas.length(2), -canvas.length(2), -canvas.length(2)),
                       Text(entry.fields.notes), ValuePoints);

        QString footer = QStringLiteral("Kestrane");
        // An entry whose id is 0 gets no number in the footer.
        if (entry.id != 0) footer += QStringLiteral(" \u00B7 log entry ") + QString::number(entry.id);
        canvas.text(Margin, PaperHeightMm - Margin + 4, footer, 7);
    };
    return form;
}

}  // namespace kestrane
