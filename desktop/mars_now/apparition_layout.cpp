/*
 * Works out where things fall on the apparition charts: which runs of days to shade, which moments
 * to mark, and where dates lie along the axis. Positions are fractions, 0 at the first day's
 * instant and 1 at the last's, so a painter can scale them to any width. DateAxisOf puts the local
 * midnights into that measure, and DayAtDate searches them to turn a fraction back into a day.
 * Nothing here keeps state between calls.
 */
#include "apparition_layout.h"

#include <algorithm>
#include <cmath>

namespace kestrane {
namespace {

double Days(const Instant& at) { return at.tt.jd1 + at.tt.jd2; }

// Joins neighbouring indices that pass the test: days 3, 4, 5 and 9 passing give {3, 5} and {9,
// 9}. No days, or none passing, give no spans.
template <typename Holds>
std::vector<DaySpan> SpansWhere(const std::vector<ApparitionDay>& days, Holds holds) {
    std::vector<DaySpan> spans;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (!holds(days[i])) continue;
        if (!spans.empty() && spans.back().last + 1 == i) spans.back().last = i;
        else spans.push_back({i, i});
    }
    return spans;
}

// Local midnight of a date, `days` after a UTC reading's; where the clocks
// skip it, twelve hours before noon.
Instant MidnightOf(const UtcReading& date, int days, const Zone& zone) {
    // The days are added on the wall clock, so 31 December plus one day rolls into the next year
    // and a clock change in between does not shift the date.
    const CivilTime midnight =
        CivilTimeFromWallClockSeconds(WallClockSeconds(MakeCivilTime(date.year, date.month, date.day, 0, 0, 0)) + days * 86400);
    if (const Result<Instant> at = zone.InstantOf(midnight)) return *at;
    CivilTime noon = midnight;
    noon.hour = 12;
    if (const Result<Instant> at = zone.InstantOf(noon)) return InstantAfter(*at, -12 * 3600.0);
    return *InstantFromUtc({midnight.year, midnight.month, midnight.day, 0, 0, 0.0});
}

}  // namespace

std::vector<DaySpan> DustSeasonSpans(const std::vector<ApparitionDay>& days) {
    return SpansWhere(days, [](const ApparitionDay& d) { return d.solarLongitude >= 180 && d.solarLongitude < 330; });
}

std::vector<DaySpan> LargeDiscSpans(const std::vector<ApparitionDay>& days, double arcseconds) {
    return SpansWhere(days, [arcseconds](const ApparitionDay& d) { return d.apparentDiameter >= arcseconds; });
}

std::vector<ApparitionEvent> ApparitionEvents(const Apparition& a) {
    std::vector<ApparitionEvent> events{
        {"Conjunction", a.conjunctionBefore}, {"Stationary", a.stationary[0]},
        {"Opposition", a.opposition},         {"Closest", a.closestApproach},
        {"Stationary", a.stationary[1]},      {"Conjunction", a.conjunctionAfter},
        {"Perihelion", a.perihelion},         {"Largest", a.largestDiameterAt},
        {"Brightest", a.brightestAt},
    };
    std::stable_sort(events.begin(), events.end(),
                     [](const ApparitionEvent& x, const ApparitionEvent& y) { return Days(x.at) < Days(y.at); });
    return events;
}

std::string NorthernSeasonName(double solarLongitude) {
    // The 1e-6 lifts a start computed a hair short: 89.9999999 counts as 90 and gives summer, and
    // 359.9999999 wraps to 0 and gives spring.
    const int quarter = static_cast<int>(std::floor(std::fmod(solarLongitude + 360.0 + 1e-6, 360.0) / 90.0)) % 4;
    static const char* const names[] = {"Northern spring", "Northern summer", "Northern autumn", "Northern winter"};
    return names[quarter];
}

double DateFraction(const std::vector<ApparitionDay>& days, const Instant& at) {
    if (days.size() < 2) return 0;
    return (Days(at) - Days(days.front().at)) / (Days(days.back().at) - Days(days.front().at));
}

DateAxis DateAxisOf(const std::vector<ApparitionDay>& days, const Zone& zone) {
    DateAxis axis;
    if (days.empty()) return axis;
    for (const ApparitionDay& day : days) {
        axis.dayEdges.push_back(DateFraction(days, MidnightOf(day.at.utc, 0, zone)));
        if (day.at.utc.day == 1) axis.months.push_back({day.at.utc.year, day.at.utc.month, axis.dayEdges.back()});
    }
    axis.dayEdges.push_back(DateFraction(days, MidnightOf(days.back().at.utc, 1, zone)));
    return axis;
}

std::size_t DayAtDate(const DateAxis& axis, double fraction) {
    if (axis.dayEdges.size() < 2) return 0;
    // The last edge is left out of the search, so a fraction past the end still gives the last
    // day: with edges 0, 0.5 and 1, both 0.5 and 3 give day 1.
    const auto after = std::upper_bound(axis.dayEdges.begin(), axis.dayEdges.end() - 1, fraction);
    return after == axis.dayEdges.begin() ? 0 : static_cast<std::size_t>(after - axis.dayEdges.begin() - 1);
}

bool BandHolds(const TurnedBand& band, double longitude) {
    if (band.from <= band.to) return longitude >= band.from && longitude <= band.to;
    // A band from 350 to 20 holds 355 and 10, but not 180.
    return longitude >= band.from || longitude <= band.to;
}

}  // namespace kestrane
