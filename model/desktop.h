#pragma once
#include <chrono>
#include <string_view>

#include <optional>
#include <string>

#include "meridian_model.h"
#include "settings.h"
#include "shown.h"

namespace kestrane {

// One reading as the program publishes it: what the icon and the tray show,
// the reading behind it, and the settings it was read with. Every window
// that shows the time of Mars takes it from here.
struct Publication {
    Shown shown{};
    MeridianReading reading{};
    Settings settings{};
    std::optional<std::string> siteProblem{};  // why the file's site was refused, if it was
    bool computerZoneUsable = true;            // see MeridianModel::RefuseComputerZone
    std::optional<std::string> zoneDisagreement{};  // a line saying so, while the zones disagree
};

enum class BoxIcon { None, Information, Warning };
enum class HelpTopic { Contents, MarsNow, Log };
enum class Sound { Default, Warning };

// The few things the program asks of the desktop. The Qt desktop implements
// it with real widgets; the tests use a fake that records what it is asked.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void Publish(const Publication& publication) = 0;
    // A reading of the clock's second for a window that follows the clock
    // more often than the icon does; the icon and the tray are left alone.
    virtual void PublishLive(const MeridianReading& reading) = 0;
    virtual void SetTimerPeriod(std::chrono::milliseconds period) = 0;
    virtual void Beep(Sound sound) = 0;
    // Modal; "\r" in the text breaks the line.
    virtual void ShowBox(std::string_view caption, std::string_view text, BoxIcon icon) = 0;
    // A box that does not wait: the program goes on while it is open, and a
    // newer one takes its place.
    virtual void ShowPassingNotice(std::string_view caption, std::string_view text) = 0;
    // Modal; the settings as the user left the dialog with "Clear Skies",
    // nothing when Esc closed it. The program's ticks go on while it is open.
    virtual std::optional<Settings> RunSettingsDialog(const Settings& current) = 0;
    virtual void OpenHelp(HelpTopic topic) = 0;
    // The observer's window, on the last publication; the desktop owns it.
    virtual void OpenMarsNow() = 0;
    virtual void CloseHelp() = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
    virtual void Quit() = 0;
};

}  // namespace kestrane
