/*
 * Formats numbers, times and places as the strings the forms print. The numeric texts go through
 * Fixed, which rounds and drops a meaningless minus sign.
 */
#include "form_texts.h"

#include <cmath>

#include "transit_plan.h"

namespace kestrane {
namespace {

QString Fixed(double value, int decimals) {
    // "-0.0" reads as a sign that is not there.
    const double scale = std::pow(10.0, decimals);
    // -0.04 to one decimal scales to -0.4, which rounds to zero, so it prints "0.0".
    if (std::round(value * scale) == 0) value = 0;
    return QString::number(value, 'f', decimals);
}

}  // namespace

QString DegreesText(double degrees) { return Fixed(degrees, 1) + QChar(0xB0); }

QString LatitudeText(double degrees) {
    const QString text = Fixed(degrees, 1);
    // The sign is read from the rounded text, so -0.04 prints as "+0.0°".
    return (text.startsWith('-') ? text : QStringLiteral("+") + text) + QChar(0xB0);
}

QString DiameterText(double arcseconds) { return Fixed(arcseconds, 2) + QChar(0x2033); }

QString PercentText(double fraction) { return Fixed(fraction * 100, 1) + QStringLiteral(" %"); }

QString CentralMeridianText(const LogNumbers& start, const std::optional<LogNumbers>& end) {
    if (!end) return DegreesText(start.centralMeridian);
    return DegreesText(start.centralMeridian) + QStringLiteral(" to ") + DegreesText(end->centralMeridian);
}

QString UtText(const Instant& instant) {
    return QString::fromStdString(FormatReading(UtcToSecond(instant))) + QStringLiteral(" UT");
}

QString UtMinuteText(const Instant& instant) {
    // Skips the 11 characters of "2027-01-03 " and takes "21:30"; seconds are dropped, not
    // rounded.
    return QString::fromStdString(FormatReading(UtcToSecond(instant))).mid(11, 5) + QStringLiteral(" UT");
}

QString SiteText(const ObservingSite& site) {
    // The letter carries the sign, so the figure is printed without one; exactly 0 reads N or E.
    return Fixed(std::fabs(site.latitude), 4) + (site.latitude < 0 ? QStringLiteral(" S, ") : QStringLiteral(" N, ")) +
           Fixed(std::fabs(site.eastLongitude), 4) + (site.eastLongitude < 0 ? QStringLiteral(" W") : QStringLiteral(" E"));
}

}  // namespace kestrane
