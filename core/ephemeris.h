#pragma once
#include "ephemeris_state.h"

// The working values of the last ComputeCentralMeridian call, kept so that each
// step can be checked against hand-worked examples. Angles in degrees, except
// HelioLatitudeRadians.
struct EphemerisWorkingRecord {
    double MeanAnomaly = 0, TrueAnomaly = 0;
    double HelioLongitude = 0, RadiusVector = 0;
    double HelioLatitudeRadians = 0;
    double ProjectedLongitude = 0, ProjectedRadius = 0;
    double EarthMeanAnomaly = 0, EarthTrueAnomaly = 0;
    double EarthHelioLongitude = 0, EarthRadiusVector = 0;
    double GeoLongitude = 0, GeoLatitude = 0;
    double RightAscension = 0, Declination = 0;
    double Distance = 0;
    double PrimeMeridian = 0, LightTimePrimeMeridian = 0;
    double SubEarthLatitude = 0;
    double ProjectionC = 0, Xi = 0;
};

extern EphemerisWorkingRecord EphemerisWorking;

// Reads the TimeBase and stores CentralMeridian and DegreesToTransit.
void ComputeCentralMeridian();
