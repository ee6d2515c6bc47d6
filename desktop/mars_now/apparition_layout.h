#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "apparition.h"
#include "zone.h"

namespace kestrane {

// A run of the apparition's days, first to last, both counted.
struct DaySpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The days of the dust-storm season: Ls from 180 up to 330 degrees.
std::vector<DaySpan> DustSeasonSpans(const std::vector<ApparitionDay>& days);
// The days the disc is at least `arcseconds` across.
std::vector<DaySpan> LargeDiscSpans(const std::vector<ApparitionDay>& days, double arcseconds = 10);

// One of the apparition's moments worth a line on the plots.
struct ApparitionEvent {
    std::string name;
    Instant at;
};
// The conjunctions, the stationary points, opposition, closest approach,
// perihelion, the largest disc and the brightest, in time order.
std::vector<ApparitionEvent> ApparitionEvents(const Apparition& apparition);

// The season that an Ls of `solarLongitude` begins in the north.
std::string NorthernSeasonName(double solarLongitude);

// Where `at` lies between the first and the last day, 0 to 1 (beyond them outside).
double DateFraction(const std::vector<ApparitionDay>& days, const Instant& at);

// The days' dates on the local clock of a zone. Day k is named by the date
// of its 0h UT, as its night is; that date runs from dayEdges[k] to
// dayEdges[k + 1], local midnight to midnight, in DateFraction's measure.
struct MonthStart {
    int year = 0;
    int month = 0;
    double fraction = 0;
};
struct DateAxis {
    std::vector<double> dayEdges;    // one more than the days
    std::vector<MonthStart> months;  // the first days of months among the days
};
DateAxis DateAxisOf(const std::vector<ApparitionDay>& days, const Zone& zone);
// The day whose date holds `fraction`: the first or last beyond them.
std::size_t DayAtDate(const DateAxis& axis, double fraction);

// Whether west longitude `longitude` lies in the band, which may run through 360.
bool BandHolds(const TurnedBand& band, double longitude);

}  // namespace kestrane
