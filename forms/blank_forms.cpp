#include "blank_forms.h"

#include <algorithm>
#include <cmath>

#include "form_numbers.h"
#include "form_texts.h"

namespace kestrane {
namespace {

constexpr double Margin = 12.0, HeaderHeight = 16.0;
constexpr double LabelHeight = 5.0, NumbersHeight = 9.0, CellGap = 2.0;

QString DateText(const LocalDate& d) {
    return QStringLiteral("%1-%2-%3").arg(d.year, 4, 10, QChar('0')).arg(d.month, 2, 10, QChar('0')).arg(d.day, 2, 10, QChar('0'));
}

UtcReading UtcOf(const CivilTime& t) { return {t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)}; }

CivilTime CivilOf(const UtcReading& r) {
    return MakeCivilTime(r.year, r.month, r.day, r.hour, r.minute, std::min(59, static_cast<int>(r.second)));
}

}  // namespace

std::vector<Instant> BlankFormMoments(const std::vector<ObservableSpan>& spans, int everyMinutes) {
    std::vector<Instant> moments;
    if (everyMinutes <= 0) return moments;
    const std::int64_t step = std::int64_t{everyMinutes} * 60;
    for (const ObservableSpan& span : spans) {
        // Counted on the UTC clock's own readings, so that a leap second
        // inside the night leaves the labels on their round minutes.
        const UtcReading from = UtcToSecond(span.from);
        std::int64_t seconds = WallClockSeconds(CivilOf(from));
        if (from.second >= 60) seconds += 1;
        std::int64_t t = seconds / step * step;  // rounded toward zero, then up
        if (t < seconds) t += step;
        for (;; t += step) {
            const Result<Instant> at = InstantFromUtc(UtcOf(CivilTimeFromWallClockSeconds(t)));
            if (!at) break;
            if (at->tt.jd1 - span.to.tt.jd1 + (at->tt.jd2 - span.to.tt.jd2) > 0) break;
            if (at->tt.jd1 - span.from.tt.jd1 + (at->tt.jd2 - span.from.tt.jd2) >= 0) moments.push_back(*at);
        }
    }
    return moments;
}

Result<BlankFormsPlan> PlanBlankForms(const Night& night, int everyMinutes) {
    BlankFormsPlan plan{night.date, night.site, night.minimumAltitude, night.sunLimit, everyMinutes, {}};
    for (const Instant& at : BlankFormMoments(night.observable, everyMinutes)) {
        const Result<LogNumbers> numbers = FormNumbersAt(at, night.site);
        if (!numbers) return numbers.failure();
        plan.discs.push_back({at, *numbers});
    }
    return plan;
}

BlankFormGrid BlankFormGridOf(DiscStandard standard) {
    const double diameter = DiscStandardOf(standard).diameterMm;
    const double width = diameter + 2 * DiscMarksReach + CellGap;
    const double height = LabelHeight + diameter + 2 * DiscMarksReach + NumbersHeight + CellGap;
    const int columns = std::max(1, static_cast<int>((PaperWidthMm - 2 * Margin) / width));
    const int rows = std::max(1, static_cast<int>((PaperHeightMm - 2 * Margin - HeaderHeight) / height));
    // The cells share out the page, so that the discs stand evenly.
    return {columns, rows, (PaperWidthMm - 2 * Margin) / columns, (PaperHeightMm - 2 * Margin - HeaderHeight) / rows};
}

DiscPlaceOnPage BlankFormDiscPlace(DiscStandard standard, int index) {
    const BlankFormGrid grid = BlankFormGridOf(standard);
    const double diameter = DiscStandardOf(standard).diameterMm;
    const int column = index % grid.columns, row = index / grid.columns;
    return {Margin + (column + 0.5) * grid.cellWidth,
            Margin + HeaderHeight + row * grid.cellHeight + LabelHeight + DiscMarksReach + diameter / 2};
}

FormPages BlankFormPages(const BlankFormsPlan& plan, const FormOptions& options) {
    const BlankFormGrid grid = BlankFormGridOf(options.standard);
    FormPages form;
    form.title = "Mars blank forms for the night of " + DateText(plan.date).toStdString();
    form.count = std::max(1, static_cast<int>((plan.discs.size() + grid.perPage() - 1) / grid.perPage()));
    form.paint = [plan, options, grid, pages = form.count](PageCanvas& canvas, int page) {
        const DiscStandardRow& standard = DiscStandardOf(options.standard);
        canvas.text(Margin, Margin + 2, QStringLiteral("Mars: blank forms for the night of ") + DateText(plan.date), 13, true);
        canvas.text(PaperWidthMm - Margin, Margin + 2, QStringLiteral("%1 / %2").arg(page + 1).arg(pages), 9, false,
                    Qt::AlignRight);
        canvas.text(Margin, Margin + 8,
                    SiteText(plan.site) + QStringLiteral(" \u00B7 every %1 minutes while Mars stands %2\u00B0 high or more and the Sun below %3\u00B0")
                                              .arg(plan.everyMinutes)
                                              .arg(plan.minimumAltitude)
                                              .arg(plan.sunLimit),
                    8);
        canvas.text(Margin, Margin + 12,
                    OrientationText(options.orientation) + QStringLiteral(" \u00B7 ") + QString::fromUtf8(standard.name) +
                        QStringLiteral(" discs, %1 mm \u00B7 shaded: the phase defect at Q \u00B7 tick: Mars' north pole (P)")
                            .arg(standard.diameterMm),
                    8);
        const std::size_t first = static_cast<std::size_t>(page) * grid.perPage();
        for (std::size_t i = first; i < plan.discs.size() && i < first + grid.perPage(); ++i) {
            const PlannedDisc& disc = plan.discs[i];
            const DiscPlaceOnPage at = BlankFormDiscPlace(options.standard, static_cast<int>(i - first));
            const double r = standard.diameterMm / 2;
            canvas.text(at.centreX - grid.cellWidth / 2 + 1, at.centreY - r - DiscMarksReach - LabelHeight / 2,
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
