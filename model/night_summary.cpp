/*
 * Puts a computed night into words: one line each for the Sun, Mars, the observable spans and the
 * target's windows, under a heading. SummarizeNight lays the events out in lists of fixed order,
 * and the line builders pick from them by position. An event has either a moment, printed on the
 * zone shown, or a reason for its absence, worded from one table. The order of the table, the
 * lists and the level pairs must therefore change together.
 */
#include "night_summary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "angles.h"

namespace kestrane {
namespace {

using K = NightEventKind;

// Every word the night's texts use of an event, once, in the order of the kinds.
constexpr std::array<NightEventWords, 11> EventWords = {{
    {K::SunSet, "set", "Sunset", "sets", "up all night (polar day)", "down all day (polar night)",
     "does not set between noon and noon"},
    {K::CivilDusk, "civil_dusk", "Civil dusk", "civil dusk", "above -6\u00B0 all night", "below -6\u00B0 all day",
     "does not sink below -6\u00B0 between noon and noon"},
    {K::NauticalDusk, "nautical_dusk", "Nautical dusk", "nautical dusk", "above -12\u00B0 all night",
     "below -12\u00B0 all day", "does not sink below -12\u00B0 between noon and noon"},
    {K::AstronomicalDusk, "astronomical_dusk", "Astronomical dusk", "astronomical dusk", "above -18\u00B0 all night",
     "below -18\u00B0 all day", "does not sink below -18\u00B0 between noon and noon"},
    {K::AstronomicalDawn, "astronomical_dawn", "Astronomical dawn", "astronomical dawn", "above -18\u00B0 all night",
     "below -18\u00B0 all day", "does not climb past -18\u00B0 between noon and noon"},
    {K::NauticalDawn, "nautical_dawn", "Nautical dawn", "nautical dawn", "above -12\u00B0 all night",
     "below -12\u00B0 all day", "does not climb past -12\u00B0 between noon and noon"},
    {K::CivilDawn, "civil_dawn", "Civil dawn", "civil dawn", "above -6\u00B0 all night", "below -6\u00B0 all day",
     "does not climb past -6\u00B0 between noon and noon"},
    {K::SunRise, "rise", "Sunrise", "rises", "up all night (polar day)", "down all day (polar night)",
     "does not rise between noon and noon"},
    {K::MarsRise, "rise", "Mars rises", "rises", "never sets", "never rises", "does not rise between noon and noon"},
    {K::MarsTransit, "transit", "Mars transits", "transits", "", "", "does not transit between noon and noon"},
    {K::MarsSet, "set", "Mars sets", "sets", "never sets", "never rises", "does not set between noon and noon"},
}};

// A point for the decimals whatever the locale: the desktop runs under the user's.
std::string Fixed(double value, int decimals) {
    char text[64];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the end it returns sets the length. With one
    // decimal, -0.04 gives "-0.0" and loses its sign below, while -0.06 gives "-0.1" and keeps it.
    std::string fixed(text, done.ptr);
    // A value that rounds to zero from below reads without its sign.
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string::npos) fixed.erase(0, 1);
    return fixed;
}

std::string Degrees(double value, int decimals) { return Fixed(value, decimals) + "\u00B0"; }
std::string Longitude(double value, int decimals) { return Degrees(PrintableAngle(value, decimals), decimals); }
// The Sun's limit as the user set it: whole degrees, or tenths where it has them.
std::string SunLimitText(double degrees) { return Degrees(degrees, degrees == std::round(degrees) ? 0 : 1); }

// The zone is asked for each instant, so on a night when the clocks change each time carries its
// own offset. No date is printed.
std::string HourMinute(const Zone& zone, const Instant& at) {
    const CivilTime t = zone.LocalOf(at).clock;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

// Empty parts take no separator with them, so callers can pass every possible part and leave the
// unused ones empty: "", "a", "", "b" joined by "; " gives "a; b".
std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += between;
        out += part;
    }
    return out;
}

// "sets 16:31", or why it does not.
std::string EventText(const KindedEvent& e, const Zone& zone) {
    if (e.event.at) return std::string(WordsOf(e.kind).name) + " " + HourMinute(zone, *e.event.at);
    return std::string(AbsenceClause(e.kind, e.event.absence));
}

// SunLine relies on this before it reads all eight moments without testing them one by one.
bool AllHappen(const std::vector<KindedEvent>& events) {
    for (const KindedEvent& e : events)
        if (!e.event.at) return false;
    return true;
}

// From the horizon down, the dusk of each level (sunset, civil, nautical,
// astronomical) and its dawn.
constexpr std::array<std::pair<std::size_t, std::size_t>, 4> Levels = {{{0, 7}, {1, 6}, {2, 5}, {3, 4}}};

// Needs the eight events in the order of SunEventsOf, since they are picked by index here and
// through Levels.
std::string SunLine(const std::vector<KindedEvent>& sun, const Zone& zone) {
    const auto at = [&](std::size_t i) { return HourMinute(zone, *sun[i].event.at); };
    if (AllHappen(sun))
        return "Sun: sets " + at(0) + ", civil dusk " + at(1) + ", nautical " + at(2) + ", astronomical " + at(3) +
               "; dawn " + at(4) + ", " + at(5) + ", " + at(6) + ", rises " + at(7);
    // A level the Sun stays below all day, the deepest such one, is said
    // first; one it stays above all night, the highest, between the dusks
    // and the dawns that do happen.
    std::string below, above;
    // The walk goes downwards, so overwriting `below` leaves the deepest level, while `above`
    // keeps the first and highest. With nautical and astronomical dusk both missing because the
    // Sun stays above them, `above` says -12°, which implies -18° too.
    for (const auto& [dusk, dawn] : Levels) {
        for (const std::size_t i : {dusk, dawn}) {
            if (sun[i].event.absence == EventAbsence::StaysBelow) below = AbsenceClause(sun[i].kind, EventAbsence::StaysBelow);
            if (sun[i].event.absence == EventAbsence::StaysAbove && above.empty())
                above = AbsenceClause(sun[i].kind, EventAbsence::StaysAbove);
        }
    }
    std::vector<std::string> dusks, dawns;
    // The first four events are the dusks, the rest the dawns. Absences that last all day or all
    // night are already told by `below` and `above`; one that is only NotThisNight stays in its
    // place with its own clause.
    for (std::size_t i = 0; i < sun.size(); ++i) {
        const EventAbsence absence = sun[i].event.absence;
        if (absence == EventAbsence::StaysAbove || absence == EventAbsence::StaysBelow) continue;
        (i < 4 ? dusks : dawns).push_back(EventText(sun[i], zone));
    }
    // A night without nautical darkness reads "Sun: sets 23:10, civil dusk 00:40; above -12° all
    // night; civil dawn 02:20, rises 03:50".
    return "Sun: " + Joined({below, Joined(dusks, ", "), above, Joined(dawns, ", ")}, "; ");
}

// Takes the events in the order of MarsEventsOf: rise, transit, set. The altitude is added only to
// a transit that happens.
std::string MarsLine(const Night& night, const std::vector<KindedEvent>& mars, const Zone& zone) {
    std::string transit = EventText(mars[1], zone);
    if (mars[1].event.at && night.mars.transitAltitude) transit += " at " + Degrees(*night.mars.transitAltitude, 1);
    // Rise and set must share the same absence for the single clause, and their rows word it
    // alike, so the rise's row can speak for both. Otherwise each event is told in its turn.
    const EventAbsence whole = mars[0].event.absence;
    // Never up or never down: one clause for both, then the transit.
    if ((whole == EventAbsence::StaysAbove || whole == EventAbsence::StaysBelow) && mars[2].event.absence == whole)
        return "Mars: " + std::string(AbsenceClause(K::MarsRise, whole)) + "; " + transit;
    return "Mars: " + Joined({EventText(mars[0], zone), transit, EventText(mars[2], zone)}, ", ");
}

std::string ObservableLine(const Night& night, const Zone& zone) {
    // With no spans the line names the two limits the night was judged by, so the reader can see
    // what ruled Mars out.
    if (night.observable.empty())
        return "Mars is not observable this night (above " + Degrees(night.minimumAltitude, 0) + " with the Sun below " +
               SunLimitText(night.sunLimit) + ").";
    std::vector<std::string> spans;
    for (const ObservableSpan& s : night.observable)
        spans.push_back(HourMinute(zone, s.from) + "\u2013" + HourMinute(zone, s.to) + " (C.M. " +
                        Longitude(s.centralMeridianFrom, 0) + "\u2013" + Longitude(s.centralMeridianTo, 0) + ")");
    return "Observable: " + Joined(spans, ", ");
}

// Both sentences begin with the target's name as given. A window without an altitude at its best
// moment simply omits the bracket.
std::string WindowsLine(const Night& night, const Zone& zone, const std::string& target) {
    if (night.windows.empty()) return target + " is not well placed while Mars is observable.";
    std::vector<std::string> windows;
    for (const FeatureWindow& w : night.windows) {
        std::string text = HourMinute(zone, w.from) + "\u2013" + HourMinute(zone, w.to) + ", best " + HourMinute(zone, w.best);
        if (w.bestAltitude) text += " (Mars " + Degrees(*w.bestAltitude, 0) + ")";
        windows.push_back(std::move(text));
    }
    return target + " well placed: " + Joined(windows, ", ");
}

// The sign becomes a letter: latitude -12.5 with east longitude -70 reads "12.50° S, 70.00° W".
// Zero counts as north and east.
std::string SiteText(const ObservingSite& site) {
    return Fixed(std::fabs(site.latitude), 2) + (site.latitude < 0 ? "\u00B0 S, " : "\u00B0 N, ") +
           Fixed(std::fabs(site.eastLongitude), 2) + (site.eastLongitude < 0 ? "\u00B0 W" : "\u00B0 E");
}

}  // namespace

// The kind's number is the row's index, with no search or check: a new kind needs its row at the
// same position in EventWords.
const NightEventWords& WordsOf(NightEventKind kind) { return EventWords[static_cast<std::size_t>(kind)]; }

// The transit's row has no wording for staying above or below, so those absences fall back to its
// notThisNight clause. An event that happens gives an empty text.
std::string_view AbsenceClause(NightEventKind kind, EventAbsence absence) {
    const NightEventWords& words = WordsOf(kind);
    switch (absence) {
        case EventAbsence::None: return {};
        case EventAbsence::StaysAbove: return words.staysAbove.empty() ? words.notThisNight : words.staysAbove;
        case EventAbsence::StaysBelow: return words.staysBelow.empty() ? words.notThisNight : words.staysBelow;
        case EventAbsence::NotThisNight: return words.notThisNight;
    }
    return {};
}

// Evening to morning, dusks before dawns: Levels pairs 0 with 7 down to 3 with 4, and SunLine
// splits the list after the fourth.
std::vector<KindedEvent> SunEventsOf(const Night& n) {
    return {{K::SunSet, n.sun.set},
            {K::CivilDusk, n.sun.civilDusk},
            {K::NauticalDusk, n.sun.nauticalDusk},
            {K::AstronomicalDusk, n.sun.astronomicalDusk},
            {K::AstronomicalDawn, n.sun.astronomicalDawn},
            {K::NauticalDawn, n.sun.nauticalDawn},
            {K::CivilDawn, n.sun.civilDawn},
            {K::SunRise, n.sun.rise}};
}

std::vector<KindedEvent> MarsEventsOf(const Night& n) {
    return {{K::MarsRise, n.mars.rise}, {K::MarsTransit, n.mars.transit}, {K::MarsSet, n.mars.set}};
}

// `shown` affects only the texts; the events, spans and windows are copied with their instants, so
// a caller can print them on another zone.
NightSummary SummarizeNight(const Night& night, const Zone& shown, const std::optional<std::string>& targetName) {
    NightSummary s;
    // The zone is named as it stands at the night's beginning, one label for the whole summary
    // even if the clocks change before morning.
    s.zone = ZoneTextAt(shown, night.begin);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", night.date.year, night.date.month, night.date.day);
    s.heading = "The night of " + std::string(date) + " at " + SiteText(night.site) + ", local times in " + s.zone;
    s.sunEvents = SunEventsOf(night);
    s.marsEvents = MarsEventsOf(night);
    s.spans = night.observable;
    s.targetWindows = night.windows;
    // The Sun and Mars lines read the event lists stored above, so those must be filled first.
    s.sun = SunLine(s.sunEvents, shown);
    s.mars = MarsLine(night, s.marsEvents, shown);
    s.observable = ObservableLine(night, shown);
    // Without a target this text stays empty, and NightSummaryLines then leaves the line out.
    if (targetName) s.windows = WindowsLine(night, shown, *targetName);
    return s;
}

std::string NightSummaryLines(const NightSummary& s) { return Joined({s.sun, s.mars, s.observable, s.windows}, "\n"); }

std::string LongitudeTargetName(double westLongitude) { return Longitude(westLongitude, 1) + " W"; }

}  // namespace kestrane
