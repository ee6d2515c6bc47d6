#include "blank_form_pages.h"

#include "form_disc.h"
#include "form_texts.h"

namespace kestrane {
namespace {

QString DateText(const LocalDate& d) {
    return QStringLiteral("%1-%2-%3").arg(d.year, 4, 10, QChar('0')).arg(d.month, 2, 10, QChar('0')).arg(d.day, 2, 10, QChar('0'));
}

}  // namespace

FormPages BlankFormPages(const BlankFormsPlan& plan, const FormOptions& options) {
    const BlankFormGrid grid = BlankFormGridOf(options.standard);
    FormPages form;
    form.title = "Mars blank forms for the night of " + DateText(plan.date).toStdString();
    form.count = std::max(1, static_cast<int>((plan.discs.size() + grid.perPage() - 1) / grid.perPage()));
    form.paint = [plan, options, grid, pages = form.count](PageCanvas& canvas, int page) {
        const DiscStandardRow& standard = DiscStandardOf(options.standard);
        canvas.text(BlankFormMargin, BlankFormMargin + 2, QStringLiteral("Mars: blank forms for the night of ") + DateText(plan.date), 13, true);
        canvas.text(PaperWidthMm - BlankFormMargin, BlankFormMargin + 2, QStringLiteral("%1 / %2").arg(page + 1).arg(pages), 9, false,
                    Qt::AlignRight);
        canvas.text(BlankFormMargin, BlankFormMargin + 8,
                    SiteText(plan.site) + QStringLiteral(" \u00B7 every %1 minutes while Mars stands %2\u00B0 high or more and the Sun below %3\u00B0")
                                              .arg(plan.everyMinutes)
                                              .arg(plan.minimumAltitude)
                                              .arg(plan.sunLimit),
                    8);
        canvas.text(BlankFormMargin, BlankFormMargin + 12,
                    OrientationText(options.orientation) + QStringLiteral(" \u00B7 ") + QString::fromUtf8(standard.name) +
                        QStringLiteral(" discs, %1 mm \u00B7 shaded: the phase defect at Q \u00B7 tick: Mars' north pole (P)")
                            .arg(standard.diameterMm),
                    8);
        const std::size_t first = static_cast<std::size_t>(page) * grid.perPage();
        for (std::size_t i = first; i < plan.discs.size() && i < first + grid.perPage(); ++i) {
            const PlannedDisc& disc = plan.discs[i];
            const DiscPlaceOnPage at = BlankFormDiscPlace(options.standard, static_cast<int>(i - first));
            const double r = standard.diameterMm / 2;
            canvas.text(at.centreX - grid.cellWidth / 2 + 1, at.centreY - r - DiscMarksReach - BlankFormLabel / 2,
                        UtMinuteText(disc.at), 9, true);
            PaintFormDisc(canvas, at.centreX, at.centreY, standard.diameterMm, DiscFaceOf(disc.numbers), options.orientation);
            const LogNumbers& n = disc.numbers;
            const double y = at.centreY + r + DiscMarksReach + 2;
            canvas.text(at.centreX, y,
                        QStringLiteral("C.M. ") + DegreesText(n.centralMeridian) + QStringLiteral("  De ") +
                            LatitudeText(n.subEarthLatitude) + QStringLiteral("  Ds ") + LatitudeText(n.subSolarLatitude),
                        7, false, Qt::AlignHCenter);
            canvas.text(at.centreX, y + 3.6,
                        QStringLiteral("Ls ") + DegreesText(n.solarLongitude) + QStringLiteral("  D ") +
                            DiameterText(n.apparentDiameter) + QStringLiteral("  P ") + DegreesText(n.northPolePositionAngle) +
                            QStringLiteral("  Q ") + DegreesText(n.defectPositionAngle),
                        7, false, Qt::AlignHCenter);
        }
    };
    return form;
}

}  // namespace kestrane
