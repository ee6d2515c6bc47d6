#pragma once
#include <vector>

#include "feature_window.h"
#include "form_disc.h"
#include "form_pages.h"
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

// The pages of discs, each with its UT above it and its numbers below.
FormPages BlankFormPages(const BlankFormsPlan& plan, const FormOptions& options);

}  // namespace kestrane
