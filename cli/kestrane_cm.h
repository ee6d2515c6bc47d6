#pragma once
#include <string>
#include <vector>

#include "civil_time.h"
#include "cm_options.h"
#include "instant.h"
#include "result.h"
#include "settings.h"
#include "zone.h"

namespace kestrane {

struct CmResult {
    int status = 0;  // 0 on success, 2 on bad input
    std::string out;
    std::string err;
};

// Status 2 and the message on stderr, as every refusal of kestrane-cm ends.
CmResult CmFailure(const std::string& message);

// kestrane-cm with its arguments (without the program name); `clock` stands
// in for the computer's clock when no --at or --from is given.
CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock);

// What both commands work from: the settings found, the zone, and the one
// instant of the run (the time given, or the clock's), with a note for
// stderr when the settings' zone and this computer's disagree there.
struct CmRun {
    Settings settings;
    Zone zone;
    // The site's own zone: --zone's, else the settings' SiteZone for the
    // settings' site; none for a site given without one.
    std::optional<Zone> siteZone;
    Instant instant;
    std::string note;
};
Result<CmRun> PrepareCmRun(const CmOptions& options, const Clock& clock);

}  // namespace kestrane
