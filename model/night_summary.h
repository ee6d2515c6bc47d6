#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observing_night.h"
#include "zone.h"

namespace kestrane {

// The night's events in the order an observer meets them, each with its
// words: the key kestrane-cm's JSON gives it, its label, the verb or name
// the summary gives it ("sets", "civil dusk") and, for an event that does
// not happen, why, without a subject ("up all night (polar day)"), so that
// "Sun: " and "Sunset  none: " both read.
struct NightEventWords {
    NightEventKind kind;
    std::string_view key;
    std::string_view label;
    std::string_view name;
    std::string_view staysAbove;
    std::string_view staysBelow;
    std::string_view notThisNight;
};

// The row of one kind; and the clause for an event without a time (empty
// for one that happens).
const NightEventWords& WordsOf(NightEventKind kind);
std::string_view AbsenceClause(NightEventKind kind, EventAbsence absence);

// One event of the night with its kind, for the tables that walk them.
struct KindedEvent {
    NightEventKind kind;
    NightEvent event;
};
// Sunset, the three dusks, the three dawns and sunrise; Mars' rise, transit and set.
std::vector<KindedEvent> SunEventsOf(const Night& night);
std::vector<KindedEvent> MarsEventsOf(const Night& night);

// What the Mars Now summary, the saved chart and kestrane-cm --night say of a
// night: a heading naming the site and the zone, then one line each for the
// Sun, Mars, the observable spans and (with a target) its windows, local
// times on the zone shown, to the minute. UTF-8.
struct NightSummary {
    std::string heading;
    std::string sun;
    std::string mars;
    std::string observable;
    std::string windows;  // empty without a target
    // What the lines were made from, for a picture that lays them out itself.
    std::string zone;     // as ZoneTextAt names it at the night's start
    std::vector<KindedEvent> sunEvents;
    std::vector<KindedEvent> marsEvents;
    std::vector<ObservableSpan> spans;
    std::vector<FeatureWindow> targetWindows;
};

// The night's summary with its times on `shown`; `targetName` names the
// target of the night's windows ("Syrtis Major", "290.0° W"), none for a
// night asked without one.
NightSummary SummarizeNight(const Night& night, const Zone& shown, const std::optional<std::string>& targetName);

// The summary's lines under each other, without the heading, as Mars Now shows them.
std::string NightSummaryLines(const NightSummary& summary);

// A target without a name of its own, as the summary names it: "290.0° W".
std::string LongitudeTargetName(double westLongitude);

}  // namespace kestrane
