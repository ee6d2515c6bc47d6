#include "kestrane_cm.h"

#include <cmath>

#include "calendar_texts.h"
#include "cm_apparition.h"
#include "cm_forms.h"
#include "cm_night.h"
#include "cm_report.h"
#include "cm_settings.h"
#include "cm_options.h"
#include "cm_transits.h"
#include "meridian_model.h"
#include "named_zone.h"
#include "computer_zone.h"
#include "transit_plan.h"
#include "tz_setting.h"
#include "cm_log.h"
#include "text_encoding.h"

namespace kestrane {

CmResult CmFailure(const std::string& message) { return {2, {}, "kestrane-cm: " + message + "\n"}; }

namespace {

// The note when the settings keep a zone row that is not this computer's
// zone at the instant read: the results are right for the settings' zone,
// and perhaps not what the user meant.
std::string ZoneNote(const Zone& zone, const Instant& instant) {
    if (zone.isComputer() || UnusableTimeZoneSetting()) return {};
    const double ours = zone.LocalOf(instant).utOffsetHours;
    const double computers = ComputerZone().LocalOf(instant).utOffsetHours;
    if (ours == computers) return {};
    const auto east = [](double utOffsetHours) { return static_cast<int>(-utOffsetHours * 3600.0); };
    return "kestrane-cm: note: the settings' zone (" + UtcOffsetText(east(ours)) + ") is not this computer's (" +
           UtcOffsetText(east(computers)) + ") at that time; the settings' zone is used\n";
}

}  // namespace

Result<CmRun> PrepareCmRun(const CmOptions& options, const Clock& clock) {
    const Result<CmSettings> found = LoadCmSettings(options.iniPath);
    if (!found) return found.failure();
    Settings settings = found->settings;
    if (options.systemZone) settings.systemTimeZone = 1;
    if (options.precise) settings.preciseEphemeris = 1;
    if (options.classic) settings.preciseEphemeris = 0;

    // The computer's clock reads through TZ as well: it is checked before the
    // C library opens whatever it names (a FIFO would hang it).
    const bool computerZone = settings.systemTimeZone && !options.utOffset;
    if (computerZone || !options.at) {
        if (const auto problem = UnusableTimeZoneSetting()) return Failure{ControlCharactersEscaped(*problem)};
    }
    // One reading for the whole run, so that the zone, the date texts and
    // the meridian all describe the same instant.
    const CivilTime local = options.at ? *options.at : clock.Now();
    std::optional<Zone> named;
    if (options.zoneName) {
        Result<Zone> found = NamedZone(*options.zoneName);
        if (!found) return Failure{"--zone: " + ControlCharactersEscaped(found.reason())};
        named = *found;
    }
    const Zone zone = options.utOffset ? Zone::FixedOffset(*options.utOffset)
                      : named          ? *named
                                       : ZoneHeldAt(settings, local);
    const Result<Instant> instant = zone.InstantOf(local);
    if (!instant) {
        const std::string option = options.command == CmCommand::Transits ? "--from" : "--at";
        if (local.second == 60)
            return Failure{option + " names a leap second that never was: a minute has a 60th second only where the leap-second table puts one"};
        return Failure{option + " names " + instant.reason()};
    }
    if (zone.isComputer()) {
        // A zone file that is whole but wrong can still give any offset at all.
        const double offset = zone.LocalOf(*instant).utOffsetHours;
        if (BeyondAnyZone(offset))
            return Failure{"this computer's time zone (TZ) puts that time " + ShortestNumber(std::fabs(offset)) +
                           " hours from UTC, more than any zone is"};
    }
    std::string note = options.utOffset || options.zoneName ? std::string() : ZoneNote(zone, *instant);
    const bool siteCommand = options.command == CmCommand::Transits || options.command == CmCommand::Night ||
                             options.command == CmCommand::BlankForms || options.command == CmCommand::Apparition;
    if (found->siteProblem && siteCommand && !options.site)
        note += "kestrane-cm: note: " + ControlCharactersEscaped(*found->siteProblem) + "\n";
    // The settings' SiteZone belongs to the settings' site, and an offset
    // given for the run is the zone of the whole run.
    std::optional<Zone> siteZone = named;
    if (!named && !options.site && !options.utOffset && !settings.siteZone.empty()) {
        const Result<Zone> own = NamedZone(settings.siteZone.view());
        if (own) siteZone = *own;
        else if (siteCommand)
            note += "kestrane-cm: note: the settings' SiteZone: " + ControlCharactersEscaped(own.reason()) +
                    "; the night runs from local mean noon at the site\n";
    }
    return CmRun{settings, zone, siteZone, *instant, note};
}

CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock) {
    const Result<CmOptions> parsed = ParseCmOptions(arguments);
    if (!parsed) return CmFailure(parsed.reason());
    const CmOptions& options = *parsed;
    if (options.command == CmCommand::Night) return RunNight(options, clock);
    if (options.command == CmCommand::Apparition) return RunApparition(options, clock);
    if (options.command == CmCommand::LogAdd || options.command == CmCommand::LogList ||
        options.command == CmCommand::LogForm)
        return RunLog(options, clock);
    if (options.command == CmCommand::BlankForms) return RunBlankForms(options, clock);
    if (options.command != CmCommand::Meridian) return RunTransits(options, clock);
    if (options.showHelp) return {0, CmUsage, {}};

    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    Settings settings = run->settings;
    if (options.titleTemplate) {
        settings.iconTitle = Utf8ToWindows1252(*options.titleTemplate);
        if (settings.iconTitle.empty()) settings.iconTitle = DefaultTitleTemplate;
    }
    // The picture the real-time icon would show, whatever the update mode.
    settings.realTime = 1;

    std::optional<ObservingSite> site = SiteOf(settings);
    if (options.site && !settings.preciseEphemeris)
        return CmFailure("--site gives Mars' altitude with the precise ephemeris: add --precise");
    if (options.site) {
        site = ReadSite(*options.site);
        if (!site)
            return CmFailure("--site needs LAT,LON in degrees (latitude -90 to 90, east longitude -180 to 360), not '" +
                             ControlCharactersEscaped(*options.site) + "'");
    }
    const MeridianReading reading = ReadingAt(settings, run->instant, run->zone);
    if (options.precise && reading.ephemeris != EphemerisKind::Precise) return CmFailure(OutsidePreciseYears);
    const Shown shown = ShowReading(settings, reading, MakeCalendarTexts(reading.time), 1);
    const auto fields = MeridianFields(settings, reading, shown, site);
    return {0, options.json ? FormatCmJson(fields) : FormatCmLines(fields), run->note};
}

}  // namespace kestrane
