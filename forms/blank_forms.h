#pragma once
#include <vector>

#include "feature_window.h"
#include "form_options.h"
#include "log_entry.h"
#include "observing_night.h"

namespace kestrane {

// The moments of a planned night's discs: every `everyMinutes` on the round
// minutes of the UTC clock (21:00, 21:30, ... for 30), within the spans.
std::vector<Instant> BlankFormMoments(const std::vector<ObservableSpan>& spans, int everyMinutes);

struct PlannedDisc {
    Instant at;
    LogNumbers numbers;
};

// The discs for the night: one at each moment while Mars is observable
// there, with its numbers.
struct BlankFormsPlan {
    LocalDate date;
    ObservingSite site;
    double minimumAltitude = 0;
    double sunLimit = 0;
    int everyMinutes = 30;
    std::vector<PlannedDisc> discs;
};
Result<BlankFormsPlan> PlanBlankForms(const Night& night, int everyMinutes);

// A4, the paper both Mars sections' forms are printed on, mm.
inline constexpr double PaperWidthMm = 210.0, PaperHeightMm = 297.0;

// The room on a page of blank forms, mm: the margins, the heading, and in
// each cell the UT above the disc and the numbers below it.
inline constexpr double BlankFormMargin = 12.0, BlankFormHeader = 16.0;
inline constexpr double BlankFormLabel = 5.0, BlankFormNumbers = 9.0;

// How the discs of one size fill a page: columns and rows of cells, mm.
struct BlankFormGrid {
    int columns = 1;
    int rows = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    int perPage() const { return columns * rows; }
};
BlankFormGrid BlankFormGridOf(DiscStandard standard);

// Where the disc of the `index`th cell of a page stands, mm.
struct DiscPlaceOnPage {
    double centreX = 0;
    double centreY = 0;
};
DiscPlaceOnPage BlankFormDiscPlace(DiscStandard standard, int index);

}  // namespace kestrane
