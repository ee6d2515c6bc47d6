// formshot: an observing form as a PNG, for the documentation's pictures.
//   formshot OUTPUT.png "YYYY-MM-DD HH:MM:SS" LAT,LON [DOTS_PER_MM]
// The entry is a sample observer's, with Kestrane's numbers at that UT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form_files.h"
#include "log_book.h"
#include "form_pages.h"
#include "mars_observation.h"
#include "observing_form.h"

int main(int argc, char** argv) {
    using namespace kestrane;
    int y, mo, d, h, mi, s;
    double latitude, longitude;
    if (argc < 4 || std::sscanf(argv[2], "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 ||
        std::sscanf(argv[3], "%lf,%lf", &latitude, &longitude) != 2) {
        std::fprintf(stderr, "usage: formshot OUTPUT.png \"YYYY-MM-DD HH:MM:SS\" LAT,LON [DOTS_PER_MM]\n");
        return 2;
    }
    const double dotsPerMm = argc > 4 ? std::atof(argv[4]) : 4.0;
    const Result<Instant> start = InstantFromUtc({y, mo, d, h, mi, static_cast<double>(s)});
    if (!start) return std::fprintf(stderr, "formshot: %s\n", start.reason().c_str()), 2;
    LogEntry entry;
    entry.id = 1;
    entry.start = *start;
    entry.end = InstantAfter(*start, 25 * 60);
    entry.site = ObservingSite{latitude, longitude};
    entry.siteName = "Backyard";
    const auto atStart = LogNumbersAt(entry.start, entry.site), atEnd = LogNumbersAt(*entry.end, entry.site);
    if (!atStart || !atEnd) return std::fprintf(stderr, "formshot: %s\n", OutsidePreciseYears), 2;
    entry.atStart = *atStart;
    entry.atEnd = *atEnd;
    entry.fields.seeing = Seeing{SeeingScale::Antoniadi, 2};
    entry.fields.transparency = "4/5";
    entry.fields.instrument = "Newtonian reflector";
    entry.fields.apertureMillimetres = 254;
    entry.fields.magnification = 320;
    entry.fields.filters = "W21 orange";
    entry.fields.observer = "Jane Q. Public";
    entry.fields.notes = "Drawn at the eyepiece; the notes run on in the box below the numbers.";

    const FormFonts fonts;
    const Result<QImage> page = FormImage(ObservingFormPages(entry, {}), 0, dotsPerMm);
    if (!page) return std::fprintf(stderr, "formshot: %s\n", page.reason().c_str()), 2;
    if (!page->save(QString::fromLocal8Bit(argv[1]))) return std::fprintf(stderr, "formshot: cannot write %s\n", argv[1]), 1;
    return 0;
}
