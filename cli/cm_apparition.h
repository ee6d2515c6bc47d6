#pragma once

#include "cm_options.h"
#include "kestrane_cm.h"

namespace kestrane {

// kestrane-cm --apparition: the events of the apparition nearest a date and
// Mars on each of its days, with a site's nights.
CmResult RunApparition(const CmOptions& options, const Clock& clock);

}  // namespace kestrane
