#include "first_run.h"

#include "about_box.h"
#include "icon_window.h"
#include "platform.h"
#include "settings_file.h"
#include "settings_record.h"
#include "shell_state.h"
#include "title_template.h"
#include "update_cycle.h"

namespace {

bool SavedByOlderVersion() {
    return Settings.VersionMajor < ProgramVersionMajor ||
           (Settings.VersionMajor == ProgramVersionMajor && Settings.VersionMinor < ProgramVersionMinor);
}

void ShowNotice(const char* text, const char* caption) {
    Platform& desktop = ActivePlatform();
    desktop.MessageBeep(0);  // the default sound, not the exclamation
    desktop.MessageBox(MainWindow, text, caption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void RunFirstRunCheck() {
    bool noticeShown = false;
    if (!SettingsFileExists()) {
        // Nothing is loaded before the welcome.
        ShowNotice(WelcomeNotice, WelcomeCaption);
        noticeShown = true;
    } else {
        LoadSettings();
        UpdateTick();
        RefreshTitle();
        if (SavedByOlderVersion()) {
            ShowNotice(UpgradeNotice, UpgradeCaption);
            noticeShown = true;
        }
    }

    if (noticeShown) {
        LoadSettings();
        CreateIconWindow();
        RunAboutBox(MainWindow);
        // The settings are what the file holds now: with a failed save, the edits are gone.
        LoadSettings();
        ScanTitleTemplate();
        RefreshTitle();
    }
}
