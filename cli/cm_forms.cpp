#include "cm_forms.h"

#include <cstdio>

#include "blank_forms.h"
#include "cm_transits.h"
#include "form_files.h"
#include "json_writer.h"
#include "meridian_model.h"
#include "night_view.h"
#include "transit_plan.h"
#include "observing_night.h"
#include "text_encoding.h"

namespace kestrane {
namespace {

std::string Quoted(const std::string& text) { return "'" + ControlCharactersEscaped(text) + "'"; }

std::string DateText(const LocalDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string UtMinute(const Instant& instant) { return FormatReading(UtcToSecond(instant)).substr(11, 5); }

}  // namespace

CmResult RunBlankForms(const CmOptions& options, const Clock& clock) {
    if (options.showHelp) return {0, BlankFormsUsage, {}};
    if (!options.outputPath) return CmFailure("--blank-forms needs the file to write: --output FILE.pdf");
    if (!HasExtension(*options.outputPath, ".pdf"))
        return CmFailure("--blank-forms writes a PDF: --output needs a name ending in .pdf, not " + Quoted(*options.outputPath));

    const Result<CmRun> run = PrepareCmRun(options, clock);
    if (!run) return CmFailure(run.reason());
    const auto site = ChosenSite(options, run->settings);
    if (!site) return CmFailure(site.reason());
    if (!*site) return CmFailure("--blank-forms needs a site: --site LAT,LON (or a site in the settings)");
    // The same night as --night's and Mars Now's.
    const Zone clockZone = options.utOffset || options.zoneName ? run->zone : ZoneOf(run->settings);
    const SiteZones zones = ZonesOfSite(**site, run->siteZone, clockZone);
    NightChoice choice{**site, std::nullopt, options.minimumAltitude, options.sunLimit, std::nullopt};
    if (options.nightDate) choice.date = LocalDate{options.nightDate->year, options.nightDate->month, options.nightDate->day};
    const Result<NightRequest> request = NightRequestOf(choice, run->settings, run->instant, zones);
    if (!request) return CmFailure(request.reason());
    const Result<Night> night = ComputeNight(*request, zones.noon);
    if (!night) return CmFailure("--blank-forms " + DateText(request->date) + ": " + night.reason());
    const Result<BlankFormsPlan> plan = PlanBlankForms(*night, options.everyMinutes);
    if (!plan) return CmFailure("--blank-forms " + DateText(request->date) + ": " + plan.reason());
    if (plan->discs.empty())
        return CmFailure("Mars is not observable on the night of " + DateText(request->date) + " at that site (" +
                         ShortestNumber(night->minimumAltitude) + " degrees high or more while the Sun is below " +
                         ShortestNumber(night->sunLimit) + "): no forms written");

    const FormFonts fonts;
    const Result<int> pages = SaveBlankForms(*plan, *options.outputPath, FormOptionsOf(run->settings));
    if (!pages) return CmFailure(pages.reason());
    const std::string out = std::to_string(plan->discs.size()) + " discs on " + std::to_string(*pages) +
                            (*pages == 1 ? " page" : " pages") + ", " + UtMinute(plan->discs.front().at) + " to " +
                            UtMinute(plan->discs.back().at) + " UT, written to " + *options.outputPath + "\n";
    return {0, out, run->note};
}

CmResult RunLogForm(const LogEntry& entry, const std::string& outputPath, const FormOptions& options) {
    if (!HasExtension(outputPath, ".pdf") && !HasExtension(outputPath, ".svg"))
        return CmFailure("--output needs a name ending in .pdf or .svg, not " + Quoted(outputPath));
    const FormFonts fonts;
    const Result<bool> saved = SaveObservingForm(entry, outputPath, options);
    if (!saved) return CmFailure(saved.reason());
    return {0, "written to " + outputPath + "\n", {}};
}

}  // namespace kestrane
