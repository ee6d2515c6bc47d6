#include "app_controller.h"

#include <algorithm>

namespace kestrane {

std::chrono::milliseconds TimerPeriod(int seconds) {
    return std::chrono::seconds(std::clamp(seconds, 1, 65));
}

AppController::AppController(Desktop& desktop, const Clock& clock, SettingsFile settingsFile)
    : desktop_(desktop), clock_(clock), settingsFile_(std::move(settingsFile)) {}

void AppController::ShowNotice(std::string_view caption, std::string_view text) {
    desktop_.Beep(Sound::Default);
    desktop_.ShowBox(caption, text, BoxIcon::Information);
}

void AppController::Start() {
    bool greeted = false;
    const bool firstRun = !settingsFile_.Exists();
    if (firstRun) {
        // Nothing is loaded before the welcome.
        ShowNotice(WelcomeCaption, WelcomeNotice);
        greeted = true;
    } else {
        const CivilTime now = clock_.Now();
        model_.TakeSettings(settingsFile_.Load(), now);
        model_.Tick(now);
        if (SavedByOlderVersion(model_.settings())) {
            ShowNotice(UpgradeCaption, UpgradeNotice);
            greeted = true;
        }
    }

    if (greeted) {
        // A first run offers what suits nearly everyone; an upgrade shows the file as it is.
        model_.TakeSettings(firstRun ? FirstRunSettings() : settingsFile_.Load(), clock_.Now());
        if (model_.settings().alwaysOnTop) desktop_.SetStayOnTop(true);
        Present();
        RunSettingsDialog();
        // The settings are what the file holds now: after a failed save the edits are gone.
        model_.TakeSettings(settingsFile_.Load(), clock_.Now());
        model_.RenewCaption();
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
    minimized_ = true;
    desktop_.SetTimerPeriod(TimerPeriod(model_.iconicIntervalSeconds()));
    Present();
}

void AppController::WindowRestored() {
    minimized_ = false;
    desktop_.SetTimerPeriod(TimerPeriod(model_.restoredIntervalSeconds()));
    Present();
}

void AppController::WindowActivationChanged() {
    model_.Tick(clock_.Now());
    Present();
}

void AppController::SettingsRequested() { RunSettingsDialog(); }

void AppController::RunSettingsDialog() {
    Settings edited = desktop_.RunSettingsDialog(model_.settings());
    if (edited.iconTitle.empty()) edited.iconTitle = DefaultTitleTemplate;

    if (!settingsFile_.Save(edited)) {
        desktop_.Beep(Sound::Default);
        desktop_.ShowBox(ReadOnlyCaption, ReadOnlyNotice, BoxIcon::Information);
    }
    const CivilTime now = clock_.Now();
    model_.TakeSettings(edited, now);
    // The minimized period whatever the window's state; the next minimize or restore brings the other back.
    desktop_.SetTimerPeriod(TimerPeriod(model_.iconicIntervalSeconds()));
    desktop_.SetStayOnTop(model_.settings().alwaysOnTop != 0);
    model_.Tick(now);
    Present();
}

void AppController::HelpRequested() { desktop_.OpenHelp(); }

void AppController::CloseRequested() {
    desktop_.CloseHelp();
    desktop_.Quit();
}

void AppController::Present() { desktop_.Show(model_.shown()); }

}  // namespace kestrane
