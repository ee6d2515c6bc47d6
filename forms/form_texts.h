#pragma once
#include <QString>
#include <optional>

#include "log_entry.h"

namespace kestrane {

// The numbers as a form prints them: degrees to a tenth, latitudes signed,
// the diameter to a hundredth of an arcsecond.
QString DegreesText(double degrees);        // "123.4°"
QString LatitudeText(double degrees);       // "+12.3°", "-4.5°"
QString DiameterText(double arcseconds);    // "12.34″"
QString PercentText(double fraction);       // "95.9 %"
// The C.M. at the start, and with an end its range: "123.4° to 135.6°".
QString CentralMeridianText(const LogNumbers& start, const std::optional<LogNumbers>& end);
// "2027-01-03 21:30:15 UT"; "21:30 UT" for a blank form's round minutes.
QString UtText(const Instant& instant);
QString UtMinuteText(const Instant& instant);
// "35.6800 N, 139.7700 E".
QString SiteText(const ObservingSite& site);

}  // namespace kestrane
