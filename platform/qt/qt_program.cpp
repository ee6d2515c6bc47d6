#include "qt_program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qt_platform.h"
#include "single_instance.h"

namespace {

std::vector<std::string> StartupMessages;

// Qt ends with abort() when it cannot reach a display; say it in one line instead.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        StartupMessages.push_back(text.toStdString());
        return;
    }
    std::string reason = StartupMessages.empty() ? text.toStdString() : StartupMessages.front();
    std::fprintf(stderr, "kestrane: cannot open the desktop's display (%s)\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, ProgramEntry entry) {
    if (!DisplayNamed()) {
        std::fputs("kestrane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
        return 1;
    }
    qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const std::string& message : StartupMessages) std::fprintf(stderr, "%s\n", message.c_str());

    QApplication::setApplicationName("Kestrane");
    QGuiApplication::setDesktopFileName("kestrane");
    // No program-wide window icon: the main window draws its own, and a default
    // icon would be decoded and sent to the display for it at start-up for nothing.

    // The program ends when its window is destroyed, not when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceLock lock;
    const bool firstCopy = lock.Acquire();

    QtPlatform platform;
    InstallPlatform(&platform);
    const int exitCode = entry(1, firstCopy ? 0 : 1, "", SW_SHOWNORMAL);
    InstallPlatform(nullptr);
    return exitCode;
}
