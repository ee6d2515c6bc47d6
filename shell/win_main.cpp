#include "win_main.h"

#include "calendar_fields.h"
#include "first_run.h"
#include "icon_paint.h"
#include "icon_window.h"
#include "settings_record.h"
#include "shell_state.h"
#include "timer_period.h"

namespace {

int StartupFailure(WindowHandle owner, const char* text, const char* caption) {
    Platform& desktop = ActivePlatform();
    desktop.MessageBeep(MB_ICONEXCLAMATION);
    desktop.MessageBox(owner, text, caption, MB_OK);
    return 0;
}

}  // namespace

int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char*, int) {
    // The command line and the requested show state are not used: the window always starts minimized.
    if (previousInstance != 0) return StartupFailure(0, "Already loaded", "Kestrane");
    if (RegisterIconClass(instance) == 0) return StartupFailure(0, "Class registration failed", "Kestrane: Error");

    AppInstance = instance;
    MainWindow = 0;
    RunFirstRunCheck();
    FillCalendarFields();

    // The first-run check may have made the window already, for its dialog.
    if (MainWindow == 0) CreateIconWindow();
    if (MainWindow == 0) return StartupFailure(0, "Couldn't create window", "Kestrane: Error");

    Platform& desktop = ActivePlatform();
    if (desktop.SetTimer(MainWindow, UpdateTimerId, TimerPeriodMs(Settings.IconicUpdateInterval)) == 0)
        return StartupFailure(MainWindow, "No More Timers Available", "Kestrane: Nuts!");

    desktop.ShowWindow(MainWindow, SW_MINIMIZE);
    IconicState = 1;
    RepaintPending = 1;
    return RunMessageLoop();
}

int RunMessageLoop() {
    Platform& desktop = ActivePlatform();
    Message message;
    while (desktop.GetMessage(message)) {
        // Drawn here, before the message, so every update shows by the next message at the latest.
        if (RepaintPending) {
            RepaintPending = 0;
            desktop.InvalidateRect(MainWindow, true);
            PaintIconWindow(MainWindow);
        }
        desktop.TranslateMessage(message);
        desktop.DispatchMessage(message);
    }
    return static_cast<int>(message.wParam);
}
