#pragma once
#include <QIcon>
#include <QImage>
#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "system_menu.h"

class QDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
class ClockChangeWatch;
class DesktopWindow;
class HelpViewer;
class PaintContext;
class TemplateDialog;

// The real backend: a Qt 6 Widgets window for each window of the program, a
// QTimer for each timer, QDialog and QMessageBox for the modal parts, a help
// window of our own, a timerfd for clock changes. Needs a QApplication.
class QtPlatform final : public QObject, public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    // --- what tests and the program's main use ---------------------------------

    // When set, boxes are answered by this instead of being shown (tests).
    std::function<int(WindowHandle owner, const std::string& text, const std::string& caption, unsigned type)>
        BoxAnswerer;
    // Called once each dialog is up and its modal loop runs.
    std::function<void(TemplateDialog& dialog)> OnDialogShown;
    int BeepCount() const { return beeps_; }

    QWidget* WindowWidget(WindowHandle window) const;
    // The 36 x 36 picture last given to the window as its icon.
    QImage IconPicture(WindowHandle window) const;
    // What the restored window shows.
    QImage ClientImage(WindowHandle window) const;
    bool IsTopmost(WindowHandle window) const;
    // The window's context menu as it would open now.
    QMenu* ContextMenu(WindowHandle window);
    QWidget* HelpWindow() const;
    // What a step of the system clock sets off.
    void DeliverClockChange();

    // --- the platform ------------------------------------------------------------

    void SetWindowText(WindowHandle window, const char* text) override;

    std::uint16_t RegisterClass(const WindowClass& windowClass) override;
    WindowHandle CreateWindow(const char* className, const char* windowName, std::uint32_t style, int x, int y,
                              int width, int height, WindowHandle parent, InstanceHandle instance) override;
    bool DestroyWindow(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, int command) override;
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                      unsigned flags) override;
    CursorHandle LoadCursor(InstanceHandle instance, int cursorId) override;

    bool GetMessage(Message& message) override;
    void TranslateMessage(const Message& message) override;
    LResult DispatchMessage(const Message& message) override;
    LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) override;
    bool PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) override;
    void PostQuitMessage(int exitCode) override;
    LResult DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) override;

    unsigned SetTimer(WindowHandle window, unsigned id, std::uint16_t milliseconds) override;
    bool KillTimer(WindowHandle window, unsigned id) override;

    void MessageBeep(unsigned type) override;
    int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) override;

    MenuHandle GetSystemMenu(WindowHandle window, bool revert) override;
    bool InsertMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) override;
    bool DeleteMenu(MenuHandle menu, unsigned position, unsigned flags) override;
    bool ModifyMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) override;
    unsigned GetMenuItemID(MenuHandle menu, unsigned position) override;

    void InvalidateRect(WindowHandle window, bool erase) override;
    DeviceContext BeginPaint(WindowHandle window) override;
    void EndPaint(WindowHandle window, DeviceContext dc) override;
    DeviceContext GetDC(WindowHandle window) override;
    void ReleaseDC(WindowHandle window, DeviceContext dc) override;
    ClientRect GetClientRect(WindowHandle window) override;
    GdiObject GetStockObject(int stockObject) override;
    GdiObject SelectObject(DeviceContext dc, GdiObject object) override;
    void Rectangle(DeviceContext dc, int left, int top, int right, int bottom) override;
    unsigned SetTextAlign(DeviceContext dc, unsigned flags) override;
    void MoveTo(DeviceContext dc, int x, int y) override;
    int DrawText(DeviceContext dc, const char* text, int length, const ClientRect& rect, unsigned format) override;
    IconHandle LoadIcon(InstanceHandle instance, const char* name) override;
    void DrawIcon(DeviceContext dc, int x, int y, IconHandle icon) override;

    int DialogBox(InstanceHandle instance, const DialogTemplate& dialog, WindowHandle owner,
                  DialogProcedure procedure) override;
    void EndDialog(WindowHandle dialog, int result) override;
    LResult SendDlgItemMessage(WindowHandle dialog, int id, unsigned message, WParam wParam, LParam lParam) override;

    bool WinHelp(WindowHandle window, const char* helpFile, unsigned command, std::uintptr_t data) override;

    // --- called by the backend's own widgets --------------------------------------

    void WindowStateChanged(WindowHandle window, bool minimized);
    void WindowActivationChanged(WindowHandle window, bool active);
    void WindowMoved(WindowHandle window, int x, int y);
    void WindowCloseRequested(WindowHandle window);
    void PaintWindow(WindowHandle window, QWidget& widget);
    void OpenContextMenu(WindowHandle window, const QPoint& globalPosition);
    const QImage* IconImage(IconHandle icon) const;
    // While a dialog, a box or a menu runs its own loop, posted messages are
    // dispatched at once, as a modal loop of the old desktop did.
    bool InModalLoop() const { return modalDepth_ > 0; }

private:
    struct WindowRecord;
    WindowRecord* Find(WindowHandle window) const;
    LResult Deliver(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
    void TimerFired(WindowHandle window, unsigned id);
    void SchedulePublish(WindowHandle window);
    void PublishIcon(WindowHandle window);
    void RebuildMenu(WindowRecord& record);
    void MakeTrayIcon(WindowRecord& record);
    QIcon IconFor(WindowRecord& record, const QImage& picture);
    static constexpr std::size_t MaxKeptIcons = 128;
    DeviceContext OpenContext(WindowHandle window, bool forPaint);
    void CloseContext(DeviceContext dc);

    struct ModalScope;

    std::map<std::string, WindowClass> classes_;
    std::map<WindowHandle, std::unique_ptr<WindowRecord>> windows_;
    std::vector<std::unique_ptr<WindowRecord>> destroyed_;
    std::map<WindowHandle, TemplateDialog*> dialogs_;
    std::map<DeviceContext, std::unique_ptr<PaintContext>> contexts_;
    std::map<std::string, IconHandle> iconsByName_;
    std::vector<QImage> icons_;
    std::deque<Message> posted_;
    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<ClockChangeWatch> clockWatch_;
    WindowHandle nextWindow_ = 1;
    WindowHandle nextDialog_ = 0x1000;
    DeviceContext nextContext_ = 1;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    // Something reached a window procedure since the loop last took a message.
    bool deliveredSinceGet_ = false;
    int modalDepth_ = 0;
    int beeps_ = 0;
};
