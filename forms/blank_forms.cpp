#include "blank_forms.h"

#include <algorithm>
#include <cmath>

#include "log_book.h"

namespace kestrane {
namespace {

constexpr double CellGap = 2.0;

UtcReading UtcOf(const CivilTime& t) { return {t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)}; }

CivilTime CivilOf(const UtcReading& r) {
    return MakeCivilTime(r.year, r.month, r.day, r.hour, r.minute, std::min(59, static_cast<int>(r.second)));
}

// TT days from b to a; the parts are subtracted pairwise to keep their precision.
double DaysAfter(const Instant& a, const Instant& b) { return (a.tt.jd1 - b.tt.jd1) + (a.tt.jd2 - b.tt.jd2); }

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
            if (DaysAfter(*at, span.to) > 0) break;
            if (DaysAfter(*at, span.from) >= 0) moments.push_back(*at);
        }
    }
    return moments;
}

Result<BlankFormsPlan> PlanBlankForms(const Night& night, int everyMinutes) {
    BlankFormsPlan plan{night.date, night.site, night.minimumAltitude, night.sunLimit, everyMinutes, {}};
    for (const Instant& at : BlankFormMoments(night.observable, everyMinutes)) {
        const Result<LogNumbers> numbers = LogNumbersAt(at, night.site);
        if (!numbers) return numbers.failure();
        plan.discs.push_back({at, *numbers});
    }
    return plan;
}

BlankFormGrid BlankFormGridOf(DiscStandard standard) {
    const double diameter = DiscStandardOf(standard).diameterMm;
    const double width = diameter + 2 * DiscMarksReach + CellGap;
    const double height = BlankFormLabel + diameter + 2 * DiscMarksReach + BlankFormNumbers + CellGap;
    const int columns = std::max(1, static_cast<int>((PaperWidthMm - 2 * BlankFormMargin) / width));
    const int rows = std::max(1, static_cast<int>((PaperHeightMm - 2 * BlankFormMargin - BlankFormHeader) / height));
    // The cells share out the page, so that the discs stand evenly.
    return {columns, rows, (PaperWidthMm - 2 * BlankFormMargin) / columns, (PaperHeightMm - 2 * BlankFormMargin - BlankFormHeader) / rows};
}

DiscPlaceOnPage BlankFormDiscPlace(DiscStandard standard, int index) {
    const BlankFormGrid grid = BlankFormGridOf(standard);
    const double diameter = DiscStandardOf(standard).diameterMm;
    const int column = index % grid.columns, row = index / grid.columns;
    return {BlankFormMargin + (column + 0.5) * grid.cellWidth,
            BlankFormMargin + BlankFormHeader + row * grid.cellHeight + BlankFormLabel + DiscMarksReach + diameter / 2};
}

}  // namespace kestrane
