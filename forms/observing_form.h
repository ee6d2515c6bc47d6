#pragma once
#include "form_disc.h"
#include "form_pages.h"
#include "log_entry.h"

namespace kestrane {

// Where an entry's form puts its disc, mm from the page's top-left corner.
struct ObservingFormLayout {
    double discCentreX = 0;
    double discCentreY = 0;
    double discDiameter = 0;
};
ObservingFormLayout ObservingFormLayoutOf(const FormOptions& options);

// An entry's observing form, one A4 page: the disc at its standard size,
// turned as chosen, with the phase defect at Q; the numbers Kestrane
// computed at the start (and the C.M. at the end); the time, the site and
// the observer's fields.
FormPages ObservingFormPages(const LogEntry& entry, const FormOptions& options);

}  // namespace kestrane
