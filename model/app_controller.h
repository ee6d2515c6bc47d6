#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "civil_time.h"
#include "desktop.h"
#include "meridian_model.h"
#include "settings_file.h"

namespace kestrane {

inline constexpr std::string_view WelcomeCaption = "Welcome to Kestrane!";
// The welcome names the folder where the program looked for its file.
std::string WelcomeNotice(const std::string& settingsPath);
inline constexpr std::string_view UpgradeCaption = "Kestrane";
inline constexpr std::string_view UpgradeNotice =
    "Congratulations!\r\rThis is an upgraded version of Kestrane!\r\rPlease check your entries in the About\r"
    "box before continuing.";
inline constexpr std::string_view ReadOnlyCaption = "Kestrane";
inline constexpr std::string_view ReadOnlyNotice =
    "Kestrane.INI is marked as Read-Only\r    Your changes cannot be saved";
// A settings file that exists but could not be read in full, and a save that
// failed for another reason than a read-only mark: a warning that names the
// full path and the reason.
inline constexpr std::string_view SettingsProblemCaption = "Kestrane";
std::string LoadProblemNotice(const std::string& fullPath, const std::string& reason);
std::string SaveFailureNotice(const std::string& fullPath, const std::string& reason);
// The warning when TZ names nothing the program can read.
std::string ComputerZoneNotice(const std::string& why);
// The line while the settings' zone and the computer's clock disagree, and
// the notice when they start to.
std::string ZoneDisagreementLine(const ZoneDisagreement& disagreement);
inline constexpr std::string_view ZoneDisagreementCaption = "Kestrane";
std::string ZoneDisagreementNotice(const ZoneDisagreement& disagreement);
// Why a save is refused after the start-up load found a problem.
std::string UnreadAtStartReason(const std::string& problem);

// The update timer carries its period in 16 bits of milliseconds, so a period
// runs from 1 to 65 seconds; a hand-edited interval outside that takes the
// nearest one.
std::chrono::milliseconds TimerPeriod(int seconds);

// The program's flow over the desktop: start-up with the first-run and
// upgrade notices, the updates, the settings dialog, help and quitting. The
// desktop reports what the user and the system do; each report reads the
// clock once and shows the result.
class AppController {
public:
    AppController(Desktop& desktop, const Clock& clock, SettingsFile settingsFile);

    // Removes stale temporary files of killed saves, loads the settings,
    // greets a first run or an upgrade with the settings dialog, and shows
    // the first picture. The desktop then shows the window minimized and
    // reports it. A settings file that cannot be read in full gets one
    // warning; the program then runs on the defaults and never saves over it.
    void Start();

    // TZ names nothing the program can read (see UnusableTimeZoneSetting):
    // one warning at start, and the settings' zone row until the next start.
    void RefuseComputerZone(std::string why);

    void TimerFired();
    void ClockChanged();
    void WindowMinimized();
    void WindowRestored();
    void WindowActivationChanged();  // gained or lost alike
    void SettingsRequested();
    void HelpRequested();
    void MarsNowHelpRequested();  // F1 in Mars Now: help at its section
    // A second has passed while a window follows the clock.
    void LiveSecond();
    // The observer's window, on a fresh reading.
    void MarsNowRequested();
    void CloseRequested();
    // The Mars Now window changed its own choices (site, orientation):
    // saved at once, as the settings dialog saves, and in force from now on.
    void ObserverChoicesEdited(const ObserverChoices& choices);

    const MeridianModel& model() const { return model_; }

    // Why the settings file could not be read at start-up, if it could not.
    const std::optional<std::string>& loadProblem() const { return loadProblem_; }

private:
    void ShowNotice(std::string_view caption, std::string_view text);
    LoadResult LoadSettings();
    void SaveSettings(const Settings& settings);
    // False when the user left the dialog with Esc: nothing saved, nothing changed.
    bool RunSettingsDialog();
    void Present();
    // One notice when the zones start to disagree, none while they go on.
    void NoticeZoneDisagreement();

    Desktop& desktop_;
    const Clock& clock_;
    SettingsFile settingsFile_;
    MeridianModel model_;
    std::optional<std::string> loadProblem_;
    std::optional<std::string> siteProblem_;  // of the file as last read
    std::optional<std::string> computerZoneProblem_;
    bool zonesDisagreed_ = false;
};

}  // namespace kestrane
