// Kestrane: the window whose icon shows Mars turning and whose caption tells
// the central meridian.
#include <QApplication>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <optional>
#include <string>

#include "app_controller.h"
#include "display_connection.h"
#include "qt_desktop.h"
#include "report_to_controller.h"
#include "second_start.h"
#include "settings_location.h"
#include "single_instance_guard.h"
#include "system_clock.h"
#include "computer_zone.h"
#include "tz_setting.h"

int main(int argc, char** argv) {
    using namespace kestrane;
    if (!DisplayNamed()) {
        std::fputs("kestrane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
        return 1;
    }
    // TZ is checked before anything reads the clock: the C library takes a
    // zone it cannot read as UTC, and a FIFO named there would hang it.
    // A file size limit then fails a write (EFBIG) instead of killing the
    // program midway, so that a save or an export cleans up after itself.
    std::signal(SIGXFSZ, SIG_IGN);
    // A zone that counts leap seconds is read as its twin without them, as
    // the clock on the wall is.
    if (const auto twin = LeapSecondFreeTwinOfSetting()) ::setenv("TZ", twin->c_str(), 1);
    std::optional<std::string> zoneProblem = UnusableTimeZoneSetting();
    if (!zoneProblem) {
        const double hours = -ComputerReadingAt(std::time(nullptr)).utcOffsetSeconds.value_or(0) / 3600.0;
        if (BeyondAnyZone(hours))
            zoneProblem = "TZ puts this computer's clock " + std::to_string(static_cast<long long>(std::fabs(hours))) +
                          " hours from UTC, more than any zone is";
    }
    // Read as UTC from then on, as the C library would have read it: said,
    // and shown as UT. The library would look for a UTC0 file under TZDIR too.
    if (zoneProblem) {
        ::unsetenv("TZDIR");
        ::setenv("TZ", "UTC0", 1);
    }
    HoldStartupMessages();
    QApplication app(argc, argv);
    ReleaseStartupMessages();

    QApplication::setApplicationName("Kestrane");
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTRANE_APP_ID));
    // No program-wide window icon: the window draws its own, and a default
    // icon would be decoded and sent to the display for it at start-up for nothing.
    // The program ends when the user closes it, not when its last window goes.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceGuard guard;
    const bool firstCopy = guard.Acquire();
    if (!guard.Warning().empty()) std::fprintf(stderr, "kestrane: %s\n", guard.Warning().c_str());
    QtDesktop desktop;
    if (!firstCopy) {
        // The running copy comes forward; this one says so and ends.
        if (const auto folder = guard.PrivateDirectory()) AskRunningCopyToComeForward(*folder);
        desktop.Beep(Sound::Warning);
        desktop.ShowBox("Kestrane", "Already loaded", BoxIcon::None);
        return 0;
    }
    SecondStartListener secondStarts;
    if (const auto folder = guard.PrivateDirectory()) secondStarts.listenIn(*folder);
    QObject::connect(&secondStarts, &SecondStartListener::secondStart, &desktop, &QtDesktop::bringForward);

    // KESTRANE.INI in the working directory, as the program has always kept
    // it, named by the launcher's path when there is one, so that its links are checked too.
    const SystemClock clock;
    AppController controller(desktop, clock,
                             SettingsFile(SettingsPathInWorkingDirectory(std::getenv("KESTRANE_SETTINGS_FOLDER"))));
    ReportToController(desktop, controller);
    if (zoneProblem) controller.RefuseComputerZone(*zoneProblem);
    controller.Start();
    desktop.showMinimized();
    return app.exec();
}
