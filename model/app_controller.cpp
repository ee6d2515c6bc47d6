#include "app_controller.h"

#include <algorithm>
#include <utility>

#include "text_encoding.h"

namespace kestrane {

namespace {

// A path or a system message in a box: the program's 8-bit text, with
// control characters shown as \xNN so that a path cannot break its lines.
std::string BoxText(const std::string& text) { return ControlCharactersEscaped(Utf8ToWindows1252(text)); }

}  // namespace

std::string WelcomeNotice(const std::string& settingsPath) {
    const std::size_t slash = settingsPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : settingsPath.substr(0, slash);
    return "If this is your first time running\rKestrane, simply click OK.\r\rIf it is NOT, then Kestrane did not\r"
           "find your KESTRANE.INI file in\r" +
           BoxText(folder) + "\rwhere it looked for it: it keeps the file\rin the folder it starts in.";
}

std::string LoadProblemNotice(const std::string& fullPath, const std::string& reason) {
    return "Kestrane could not read its settings file\r" + BoxText(fullPath) + ":\r" + BoxText(reason) +
           ".\r\rIt runs on the default settings, and will not save\rover that file.";
}

std::string SaveFailureNotice(const std::string& fullPath, const std::string& reason) {
    return "Kestrane could not save its settings to\r" + BoxText(fullPath) + ":\r" + BoxText(reason) + ".";
}

std::string ZoneDisagreementLine(const ZoneDisagreement& d) {
    return "The settings' zone (" + UtcOffsetTextOfHours(d.settingsUtOffsetHours) + ") is not this computer's clock (" +
           UtcOffsetTextOfHours(d.computerUtOffsetHours) + ") now: times are read in the settings' zone.";
}

std::string ZoneDisagreementNotice(const ZoneDisagreement& d) {
    return ZoneDisagreementLine(d) +
           "\r\rIf this computer's clock shows your local time, tick \"Use this computer's time zone\" in the About box.";
}

std::string ComputerZoneNotice(const std::string& why) {
    return "Kestrane cannot use this computer's time zone:\r" + BoxText(why) +
           ".\r\rUntil it starts again it reads the clock as UT (UTC)\rand shows UT.";
}

std::string UnreadAtStartReason(const std::string& problem) {
    return "It could not be read in full when Kestrane started (" + problem + "), so Kestrane does not save over it";
}

std::chrono::milliseconds TimerPeriod(int seconds) {
    return std::chrono::seconds(std::clamp(seconds, 1, 65));
}

AppController::AppController(Desktop& desktop, const Clock& clock, SettingsFile settingsFile)
    : desktop_(desktop), clock_(clock), settingsFile_(std::move(settingsFile)) {}

void AppController::ShowNotice(std::string_view caption, std::string_view text) {
    desktop_.Beep(Sound::Default);
    desktop_.ShowBox(caption, text, BoxIcon::Information);
}

LoadResult AppController::LoadSettings() {
    LoadResult loaded = settingsFile_.Load();
    if (loaded.problem && !loadProblem_) {
        // One message, once: from now on every save is refused.
        loadProblem_ = loaded.problem;
        desktop_.Beep(Sound::Warning);
        desktop_.ShowBox(SettingsProblemCaption, LoadProblemNotice(settingsFile_.FullPath(), *loadProblem_),
                         BoxIcon::Warning);
    }
    siteProblem_ = loaded.siteProblem;
    return loaded;
}

void AppController::SaveSettings(const Settings& settings) {
    const SaveResult saved =
        loadProblem_ ? SaveResult{SaveStatus::Failed, UnreadAtStartReason(*loadProblem_)} : settingsFile_.Save(settings);
    if (saved.status == SaveStatus::ReadOnly) {
        ShowNotice(ReadOnlyCaption, ReadOnlyNotice);
    } else if (saved.status == SaveStatus::Failed) {
        desktop_.Beep(Sound::Warning);
        desktop_.ShowBox(SettingsProblemCaption, SaveFailureNotice(settingsFile_.FullPath(), saved.reason),
                         BoxIcon::Warning);
    }
}

void AppController::RefuseComputerZone(std::string why) {
    computerZoneProblem_ = std::move(why);
    model_.RefuseComputerZone();
}

void AppController::Start() {
    // What saves killed at the wrong moment left behind goes first.
    settingsFile_.RemoveStaleTemporaryFiles();
    if (computerZoneProblem_) {
        desktop_.Beep(Sound::Warning);
        desktop_.ShowBox(SettingsProblemCaption, ComputerZoneNotice(*computerZoneProblem_), BoxIcon::Warning);
    }
    // What the dialog offers when the start greets the user.
    std::optional<Settings> offer;
    if (!settingsFile_.Exists()) {
        // Nothing is loaded before the welcome.
        ShowNotice(WelcomeCaption, WelcomeNotice(settingsFile_.FullPath()));
        offer = FirstRunSettings();
    } else {
        const LoadResult loaded = LoadSettings();
        if (!loaded.problem && !loaded.holdsSettings) {
            // An empty file, or another program's: a first run that keeps the file's bytes.
            ShowNotice(WelcomeCaption, WelcomeNotice(settingsFile_.FullPath()));
            offer = FirstRunSettings();
        } else {
            const CivilTime now = clock_.Now();
            model_.TakeSettings(loaded.settings, now);
            model_.Tick(now);
        }
        if (!offer && SavedByOlderVersion(loaded.settings)) {
            ShowNotice(UpgradeCaption, UpgradeNotice);
            // Read again after the notice: the file as it is now, with what this version adds.
            offer = UpgradeOffer(LoadSettings().settings);
        }
    }

    if (offer) {
        model_.TakeSettings(*offer, clock_.Now());
        if (model_.settings().alwaysOnTop) desktop_.SetStayOnTop(true);
        Present();
        // Left with Esc, nothing is saved: the program runs on what the
        // dialog offered, and the next start greets the user again.
        if (RunSettingsDialog()) {
            // The settings are what the file holds now: after a failed save the
            // edits are gone, and what is shown is read again without them.
            const Settings confirmed = model_.settings();
            model_.TakeSettings(LoadSettings().settings, clock_.Now());
            if (model_.settings() == confirmed) model_.RenewCaption();
            else model_.Tick(clock_.Now());
        } else {
            model_.Tick(clock_.Now());
        }
    } else if (model_.settings().alwaysOnTop) {
        desktop_.SetStayOnTop(true);
    }

    model_.RenewDateTexts(clock_.Now());
    desktop_.SetTimerPeriod(TimerPeriod(model_.iconicIntervalSeconds()));
    Present();
}

void AppController::TimerFired() {
    model_.Tick(clock_.Now());
    Present();
}

void AppController::ClockChanged() {
    model_.ClockChanged(clock_.Now());
    Present();
}

void AppController::WindowMinimized() {
    desktop_.SetTimerPeriod(TimerPeriod(model_.iconicIntervalSeconds()));
    Present();
}

void AppController::WindowRestored() {
    desktop_.SetTimerPeriod(TimerPeriod(model_.restoredIntervalSeconds()));
    Present();
}

void AppController::WindowActivationChanged() {
    model_.Tick(clock_.Now());
    Present();
}

void AppController::SettingsRequested() { RunSettingsDialog(); }

bool AppController::RunSettingsDialog() {
    std::optional<Settings> answer = desktop_.RunSettingsDialog(model_.settings());
    if (!answer) return false;
    Settings& edited = *answer;
    if (edited.iconTitle.empty()) edited.iconTitle = DefaultTitleTemplate;

    SaveSettings(edited);
    const CivilTime now = clock_.Now();
    model_.TakeSettings(edited, now);
    // The minimized period whatever the window's state; the next minimize or restore brings the other back.
    desktop_.SetTimerPeriod(TimerPeriod(model_.iconicIntervalSeconds()));
    desktop_.SetStayOnTop(model_.settings().alwaysOnTop != 0);
    model_.Tick(now);
    Present();
    return true;
}

void AppController::ObserverChoicesEdited(const ObserverChoices& choices) {
    const Settings edited = WithObserverChoices(model_.settings(), choices);
    if (edited == model_.settings()) return;
    // A site set again in the window replaces the one the file could not give.
    siteProblem_.reset();
    SaveSettings(edited);
    model_.TakeSettings(edited, clock_.Now());
    Present();
}

void AppController::HelpRequested() { desktop_.OpenHelp(HelpTopic::Contents); }

void AppController::MarsNowHelpRequested() { desktop_.OpenHelp(HelpTopic::MarsNow); }

void AppController::LiveSecond() {
    if (const auto reading = model_.ReadingNow(clock_.Now())) desktop_.PublishLive(*reading);
}

void AppController::MarsNowRequested() {
    model_.Tick(clock_.Now());
    Present();
    desktop_.OpenMarsNow();
}

void AppController::CloseRequested() {
    desktop_.CloseHelp();
    desktop_.Quit();
}

void AppController::Present() {
    NoticeZoneDisagreement();
    const auto& disagreement = model_.zoneDisagreement();
    desktop_.Publish({model_.shown(), model_.reading(), model_.settings(), siteProblem_, model_.computerZoneUsable(),
                      disagreement ? std::optional<std::string>(ZoneDisagreementLine(*disagreement)) : std::nullopt});
}

void AppController::NoticeZoneDisagreement() {
    const auto& disagreement = model_.zoneDisagreement();
    if (std::exchange(zonesDisagreed_, disagreement.has_value()) || !disagreement) return;
    desktop_.ShowPassingNotice(ZoneDisagreementCaption, ZoneDisagreementNotice(*disagreement));
}

}  // namespace kestrane
