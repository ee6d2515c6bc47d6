#include "zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>


namespace kestrane {

Zone Zone::FixedOffset(double utOffsetHours) { return Zone(Kind::Fixed, utOffsetHours, {}); }
Zone Zone::Row(const ZoneChoice& choice) { return Zone(Kind::Row, 0, choice); }
Zone Zone::Named(std::shared_ptr<const ZoneRules> rules) { return Zone(Kind::Named, 0, {}, std::move(rules)); }
Zone Zone::Computer(std::shared_ptr<const ZoneRules> rules) { return Zone(Kind::Computer, 0, {}, std::move(rules)); }

Zone MeanSolarTimeZone(double eastLongitude) { return Zone::FixedOffset(-eastLongitude / 15.0); }

UtcReading UtcOf(const CivilTime& local, double utOffsetHours) {
    const double seconds = static_cast<double>(WallClockSeconds(local)) + utOffsetHours * 3600.0;
    const double whole = std::floor(seconds);
    const CivilTime utc = CivilTimeFromWallClockSeconds(static_cast<std::int64_t>(whole));
    return {utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second + (seconds - whole)};
}

std::string UtcOffsetText(int secondsEast) {
    const int minutes = std::abs(secondsEast) / 60;
    char text[24];
    std::snprintf(text, sizeof text, "UTC%c%d:%02d", secondsEast < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::string UtcOffsetTextOfHours(double utOffsetHours) {
    return UtcOffsetText(static_cast<int>(std::lround(-utOffsetHours * 3600.0)));
}

std::string ZoneTextAt(const Zone& zone, const Instant& at) {
    const std::string name = zone.name();
    return name.empty() ? UtcOffsetTextOfHours(zone.LocalOf(at).utOffsetHours) : name;
}

std::string ComputerZoneText(std::string_view name, int secondsEast) {
    // Observers write UT: UTC's hours and minutes are UT's.
    std::string offset = UtcOffsetText(secondsEast);
    offset.erase(2, 1);  // "UTC" to "UT"
    return name.empty() ? offset : std::string(name) + ", " + offset;
}

namespace {

enum class LocalReadingKind {
    Unique,    // the reading names one instant
    Repeated,  // the hour a change to standard time repeats: its first occurrence is taken
    Skipped,   // the hour a change to summer time skips: no instant has this reading
};

struct LocalReadingOffset {
    LocalReadingKind kind = LocalReadingKind::Unique;
    int utcOffsetSeconds = 0;  // east of UTC; for a skipped reading, the offset before the change
    // For a skipped reading: the offset after the change, and whether the
    // change is the start of summer time rather than a new standard offset.
    int offsetAfterSeconds = 0;
    bool summerTimeBegins = false;
};

// How a named zone reads a wall-clock reading: the offsets in force a day
// before and a day after are the only candidates, as no zone changes twice
// within two days.
LocalReadingOffset NamedZoneOffset(const ZoneRules& rules, std::int64_t wallSeconds) {
    const ZoneRules::Offset before = rules.OffsetAt(wallSeconds - 86400);
    const ZoneRules::Offset after = rules.OffsetAt(wallSeconds + 86400);
    const auto occurs = [&](int secondsEast) { return rules.OffsetAt(wallSeconds - secondsEast).secondsEast == secondsEast; };
    const bool early = occurs(before.secondsEast), late = occurs(after.secondsEast);
    if (early && late && before.secondsEast != after.secondsEast)
        return {LocalReadingKind::Repeated, std::max(before.secondsEast, after.secondsEast)};  // the first occurrence
    if (early) return {LocalReadingKind::Unique, before.secondsEast};
    if (late) return {LocalReadingKind::Unique, after.secondsEast};
    LocalReadingOffset skipped{LocalReadingKind::Skipped, before.secondsEast};
    skipped.offsetAfterSeconds = after.secondsEast;
    skipped.summerTimeBegins = after.summerTime && !before.summerTime;
    return skipped;
}

}  // namespace

LocalReading Zone::OffsetOf(const CivilTime& local) const {
    switch (kind_) {
        case Kind::Fixed: return {local, fixedHours_};
        case Kind::Row: return {local, ComputeUtOffset(choice_, local)};
        case Kind::Named:
        case Kind::Computer:
            // A reading from the computer's clock carries its own offset,
            // which tells the two occurrences of a repeated hour apart.
            if (const auto own = OwnOffset(local)) return {local, -*own / 3600.0};
            break;
    }
    return {local, -NamedZoneOffset(*rules_, WallClockSeconds(local)).utcOffsetSeconds / 3600.0};
}

// The offset a reading carries, when this zone has it at that reading: the
// computer's own always; a named zone's only when its rules agree.
std::optional<int> Zone::OwnOffset(const CivilTime& local) const {
    if (!local.utcOffsetSeconds) return std::nullopt;
    const int own = *local.utcOffsetSeconds;
    if (kind_ == Kind::Computer) return own;
    if (kind_ == Kind::Named && rules_->OffsetAt(WallClockSeconds(local) - own).secondsEast == own) return own;
    return std::nullopt;
}

namespace {

// A leap second is read as the second before it, then put back: no zone
// rule knows it, and the instant decides whether it exists.
CivilTime WithoutLeapSecond(CivilTime local) {
    if (local.second == 60) local.second = 59;
    return local;
}

}  // namespace

Result<Instant> Zone::InstantOf(const CivilTime& local) const {
    const CivilTime plain = WithoutLeapSecond(local);
    std::optional<LocalReadingOffset> offset;
    if ((kind_ == Kind::Computer || kind_ == Kind::Named) && !OwnOffset(plain))
        offset = NamedZoneOffset(*rules_, WallClockSeconds(plain));
    if (offset && offset->kind == LocalReadingKind::Skipped) {
        const std::string where = kind_ == Kind::Named ? rules_->name() : "this computer's time zone";
        const std::string change =
            UtcOffsetText(offset->utcOffsetSeconds) + " to " + UtcOffsetText(offset->offsetAfterSeconds);
        return Failure{"a time that does not exist in " + where + ": the clocks skip it when " +
                       (offset->summerTimeBegins ? "summer time begins (" : "the zone's standard offset changes (") +
                       change + ")"};
    }
    UtcReading utc = UtcOf(plain, OffsetOf(plain).utOffsetHours);
    if (local.second == 60) utc.second += 1.0;
    return InstantFromUtc(utc);
}

LocalReading Zone::LocalOf(const Instant& instant) const {
    const UtcReading utc = UtcToSecond(instant);
    const bool leap = utc.second >= 60.0;
    const std::int64_t utcSeconds =
        WallClockSeconds(MakeCivilTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, leap ? 59 : static_cast<int>(utc.second)));
    const auto shifted = [&](double utOffsetHours) {
        CivilTime local = CivilTimeFromWallClockSeconds(utcSeconds - std::llround(utOffsetHours * 3600.0));
        if (leap) local.second = 60;
        return local;
    };
    LocalReading reading;
    switch (kind_) {
        case Kind::Fixed: reading = {shifted(fixedHours_), fixedHours_}; break;
        case Kind::Named:
        case Kind::Computer: {
            const int secondsEast = rules_->OffsetAt(utcSeconds).secondsEast;
            CivilTime local = shifted(-secondsEast / 3600.0);
            // The computer's clock tells its offset, as SystemClock's readings do.
            if (kind_ == Kind::Computer) local.utcOffsetSeconds = secondsEast;
            reading = {local, -secondsEast / 3600.0};
            break;
        }
        case Kind::Row: {
            // The rule's offset belongs to the local date it decides: guess
            // with the offset at the UTC date, then take the one that agrees.
            const CivilTime atUtc = CivilTimeFromWallClockSeconds(utcSeconds);
            const double guess = ComputeUtOffset(choice_, atUtc);
            const double there = ComputeUtOffset(choice_, WithoutLeapSecond(shifted(guess)));
            reading = {shifted(there), there};
            break;
        }
    }
    return reading;
}

}  // namespace kestrane
