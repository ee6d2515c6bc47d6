#pragma once
// Reference values are printed figures: compare the digits, not a tolerance.
#include <cstdio>
#include <string>

inline std::string Printed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
