#pragma once
#include <QChar>
#include <QString>

#include <cmath>

#include "angles.h"

namespace kestrane {

// Angles as Mars Now's parts write them: "+26.00°".
inline QString DegreesText(double value, int decimals = 2, bool sign = false) {
    QString text = QString::number(value, 'f', decimals);
    if (sign && value >= 0) text.prepend('+');
    return text + QChar(0x00B0);
}

// A longitude: one that rounds to 360 shows as 0.
inline QString LongitudeText(double value, int decimals = 2) {
    return DegreesText(PrintableAngle(value, decimals), decimals);
}

// The Sun's limit as the user set it: whole degrees, or tenths where it has them.
inline QString SunLimitDegreesText(double degrees) {
    return DegreesText(degrees, degrees == std::round(degrees) ? 0 : 1);
}

}  // namespace kestrane
