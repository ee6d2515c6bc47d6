#include "icon_window.h"

#include "about_box.h"
#include "calendar_fields.h"
#include "icon_paint.h"
#include "settings_record.h"
#include "shell_state.h"
#include "system_menu_setup.h"
#include "time_zone.h"
#include "timer_period.h"
#include "title_template.h"
#include "update_cycle.h"

std::uint16_t RegisterIconClass(InstanceHandle instance) {
    // The first UpdateTick must always name an icon.
    RotationFrame = 1;
    LastFrameShown = 0;

    Platform& desktop = ActivePlatform();
    WindowClass iconClass{};
    iconClass.Style = 0;
    iconClass.Procedure = IconWindowProc;
    iconClass.Instance = instance;
    iconClass.Icon = 0;  // minimized, the window draws its own picture
    iconClass.Cursor = desktop.LoadCursor(0, IDC_UPARROW);
    iconClass.Background = desktop.GetStockObject(NULL_BRUSH);
    iconClass.MenuName = nullptr;
    iconClass.ClassName = IconClassName;
    return desktop.RegisterClass(iconClass);
}

void CreateIconWindow() {
    if (MainWindow != 0) return;
    Platform& desktop = ActivePlatform();
    MainWindow = desktop.CreateWindow(IconClassName, CurrentTitle, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX,
                                      IconWindowX, IconWindowY, IconWindowWidth, IconWindowHeight, 0, AppInstance);
    if (MainWindow != 0 && Settings.AlwaysOnTop)
        desktop.SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

LResult IconWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    Platform& desktop = ActivePlatform();
    switch (message) {
        case WM_CREATE:
            SetUpSystemMenu(window);
            return 0;

        case WM_DESTROY:
            desktop.KillTimer(MainWindow, UpdateTimerId);
            desktop.WinHelp(window, HelpFileName, HELP_QUIT, 0);
            desktop.PostQuitMessage(0);
            return 0;

        case WM_MOVE:
            RepaintPending = 1;
            return 0;

        case WM_SIZE:
            IconicState = static_cast<std::uint16_t>(wParam);
            RepaintPending = 1;
            desktop.KillTimer(window, UpdateTimerId);
            // Any other size type leaves the timer stopped.
            if (wParam == SIZE_RESTORED)
                desktop.SetTimer(window, UpdateTimerId, TimerPeriodMs(Settings.RestoredUpdateInterval));
            else if (wParam == SIZE_MINIMIZED)
                desktop.SetTimer(window, UpdateTimerId, TimerPeriodMs(Settings.IconicUpdateInterval));
            return 0;

        case WM_ACTIVATE:
            // Losing the focus updates just as gaining it does.
            RepaintPending = 1;
            UpdateTick();
            return 0;

        case WM_TIMER:
            UpdateTick();
            return 0;

        case WM_PAINT:
            PaintIconWindow(window);
            return 0;

        case WM_TIMECHANGE:
            RepaintPending = 1;
            ApplyTimeZone();
            FillCalendarFields();
            UpdateTick();
            return 0;

        case WM_SYSCOMMAND:
            if (wParam == AboutCommand) {
                RunAboutBox(window);
                return 0;
            }
            if (wParam == HelpCommand) desktop.WinHelp(window, HelpFileName, HELP_INDEX, 0);
            return desktop.DefWindowProc(window, message, wParam, lParam);

        default:
            return desktop.DefWindowProc(window, message, wParam, lParam);
    }
}
