#pragma once
#include <cstdint>

// Results of the last update cycle.
struct EphemerisStateRecord {
    double CentralMeridian = 0;   // degrees, [0, 360]
    double DegreesToTransit = 0;  // 360 - CentralMeridian
    std::uint8_t SampleHour = 0;
    std::uint8_t SampleMinute = 0;
    char ClockText[81] = {};
    char MeridianText[81] = {};
};

extern EphemerisStateRecord EphemerisState;
