#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "platform.h"
#include "system_menu.h"

class RecordingPlatform;

// A dialog run by the recording backend. The test's script acts on it as a
// user would: typing, clicking, choosing list entries, pressing keys.
class RecordedDialog {
public:
    struct Control {
        int Id = 0;
        ControlRole Role = ControlRole::TextStatic;
        int Group = 0;
        bool TabStop = false;
        std::string Text;
        int Check = 0;
        std::vector<std::string> Entries;
        int Selection = -1;
    };

    RecordedDialog(RecordingPlatform& platform, WindowHandle handle, WindowHandle owner, const DialogTemplate& dialog,
                   DialogProcedure procedure);

    WindowHandle Handle() const { return handle_; }
    WindowHandle Owner() const { return owner_; }
    const DialogTemplate& Template() const { return template_; }
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // The control with this id (the first one for -1); aborts the test run when there is none.
    Control& Find(int id);
    const std::vector<Control>& Controls() const { return controls_; }

    void Type(int id, const std::string& text);
    void Click(int id);
    void Choose(int id, int entry);
    void PressEnter();
    void PressEscape();

private:
    friend class RecordingPlatform;
    int Command(int id);
    LResult ItemMessage(int id, unsigned message, WParam wParam, LParam lParam);

    RecordingPlatform& platform_;
    WindowHandle handle_;
    WindowHandle owner_;
    const DialogTemplate& template_;
    DialogProcedure procedure_;
    std::vector<Control> controls_;
    bool ended_ = false;
    int result_ = 0;
};

// A backend that performs nothing and records every call, so the program's
// logic can be tested without a display. Tests drive it by posting messages,
// scripting the message loop and the dialogs, and making calls fail.
class RecordingPlatform : public Platform {
public:
    RecordingPlatform();
    ~RecordingPlatform() override;

    struct Caption {
        WindowHandle Window;
        std::string Text;
    };
    std::vector<Caption> Captions;

    // Every call, in order, one short line each ("SetTimer 1 0 60000").
    std::vector<std::string> Calls;

    struct Box {
        WindowHandle Owner;
        std::string Text;
        std::string Caption;
        unsigned Type;
    };
    std::vector<Box> Boxes;
    std::vector<unsigned> Beeps;

    struct Window {
        std::string ClassName;
        std::string Title;
        std::uint32_t Style = 0;
        int X = 0, Y = 0, Width = 0, Height = 0;
        WindowProcedure Procedure = nullptr;
        bool Visible = false;
        bool Iconic = false;
        bool Topmost = false;
        SystemMenu Menu = SystemMenu::Standard();
        std::map<unsigned, unsigned> Timers;  // id -> period in ms
    };
    std::map<WindowHandle, Window> Windows;
    bool HelpOpen = false;

    // Calls the test makes fail.
    bool FailRegisterClass = false;
    bool FailCreateWindow = false;
    bool FailSetTimer = false;

    // Messages the loop receives once the posted queue is empty, standing for
    // what the user and the clock do. Window 0 means the first window created.
    std::deque<Message> Script;
    // One entry per DialogBox call, in order; with none left the user presses Enter.
    std::deque<std::function<void(RecordedDialog&)>> DialogScripts;
    // Runs while a box is shown, before the user closes it with OK.
    std::function<void(const Box&)> OnMessageBox;

    WindowHandle FirstWindow() const { return Windows.empty() ? 0 : Windows.begin()->first; }
    // The period of a window's timer in ms, 0 when it is not set.
    unsigned TimerPeriod(WindowHandle window, unsigned id) const;
    // The calls whose line starts with prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    int DialogsRun() const { return dialogsRun_; }

    static std::string MessageName(unsigned message);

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

private:
    friend class RecordedDialog;
    void Log(std::string line);
    Window* Find(WindowHandle window);

    std::map<std::string, WindowProcedure> classes_;
    std::deque<Message> posted_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    WindowHandle nextWindow_ = 1;
    DeviceContext nextDc_ = 1;
    std::vector<std::string> iconNames_;
    std::vector<RecordedDialog*> openDialogs_;
    int dialogsRun_ = 0;
};
