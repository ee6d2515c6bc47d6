#pragma once
#include <string>

#include "civil_time.h"
#include "cm_options.h"
#include "form_options.h"
#include "kestrane_cm.h"
#include "log_entry.h"

namespace kestrane {

// kestrane-cm --blank-forms: a PDF of discs for a planned night at a site.
CmResult RunBlankForms(const CmOptions& options, const Clock& clock);

// An entry's observing form written to `outputPath`, as PDF or SVG by its
// extension; status 2 with the reason, and no file, when it cannot be.
CmResult RunLogForm(const LogEntry& entry, const std::string& outputPath, const FormOptions& options);

}  // namespace kestrane
