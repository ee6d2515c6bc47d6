#pragma once
// A reading as "YYYY-MM-DD HH:MM:SS", for comparing readings in a test's message.
#include <cstdio>
#include <string>

#include "civil_time.h"
#include "time_scale.h"

namespace kestrane {

inline std::string Text(const UtcReading& u) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", u.year, u.month, u.day, u.hour, u.minute,
                  static_cast<int>(u.second));
    return text;
}

inline std::string Text(const CivilTime& t) {
    return Text(UtcReading{t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)});
}

}  // namespace kestrane
