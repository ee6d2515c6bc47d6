#pragma once
#include <cstdint>

#include "desktop_constants.h"

struct DialogTemplate;

using WindowProcedure = LResult (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Returns TRUE_RESULT when it handled the message.
using DialogProcedure = int (*)(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

struct WindowClass {
    std::uint32_t Style = 0;
    WindowProcedure Procedure = nullptr;
    InstanceHandle Instance = 0;
    IconHandle Icon = 0;
    CursorHandle Cursor = 0;
    GdiObject Background = 0;
    const char* MenuName = nullptr;
    const char* ClassName = nullptr;
};

// What the program expects of the desktop. The Qt backend drives a real
// window; the recording backend logs every call for the tests. Texts cross
// this boundary in the program's 8-bit Windows-1252 form; "\r" in a box text
// breaks the line. Every call but the caption does nothing by default and
// reports failure, which is what the program sees with no desktop at all.
class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetWindowText(WindowHandle window, const char* text) = 0;

    // Window class and window. CreateWindow sends WM_CREATE before it returns.
    virtual std::uint16_t RegisterClass(const WindowClass& windowClass);
    virtual WindowHandle CreateWindow(const char* className, const char* windowName, std::uint32_t style, int x,
                                      int y, int width, int height, WindowHandle parent, InstanceHandle instance);
    virtual bool DestroyWindow(WindowHandle window);
    virtual bool ShowWindow(WindowHandle window, int command);
    virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                              unsigned flags);
    virtual CursorHandle LoadCursor(InstanceHandle instance, int cursorId);

    // Messages
    virtual bool GetMessage(Message& message);
    virtual void TranslateMessage(const Message& message);
    virtual LResult DispatchMessage(const Message& message);
    virtual LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
    virtual bool PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
    virtual void PostQuitMessage(int exitCode);
    virtual LResult DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

    // The one timer kind the program uses: WM_TIMER to the window every period.
    // Returns 0 when no timer could be set.
    virtual unsigned SetTimer(WindowHandle window, unsigned id, std::uint16_t milliseconds);
    virtual bool KillTimer(WindowHandle window, unsigned id);

    // Boxes and sounds
    virtual void MessageBeep(unsigned type);
    virtual int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type);

    // The window's own copy of its system menu
    virtual MenuHandle GetSystemMenu(WindowHandle window, bool revert);
    virtual bool InsertMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text);
    virtual bool DeleteMenu(MenuHandle menu, unsigned position, unsigned flags);
    virtual bool ModifyMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text);
    virtual unsigned GetMenuItemID(MenuHandle menu, unsigned position);

    // Painting
    virtual void InvalidateRect(WindowHandle window, bool erase);
    virtual DeviceContext BeginPaint(WindowHandle window);
    virtual void EndPaint(WindowHandle window, DeviceContext dc);
    virtual DeviceContext GetDC(WindowHandle window);
    virtual void ReleaseDC(WindowHandle window, DeviceContext dc);
    virtual ClientRect GetClientRect(WindowHandle window);
    virtual GdiObject GetStockObject(int stockObject);
    virtual GdiObject SelectObject(DeviceContext dc, GdiObject object);
    virtual void Rectangle(DeviceContext dc, int left, int top, int right, int bottom);
    virtual unsigned SetTextAlign(DeviceContext dc, unsigned flags);
    virtual void MoveTo(DeviceContext dc, int x, int y);
    virtual int DrawText(DeviceContext dc, const char* text, int length, const ClientRect& rect, unsigned format);
    virtual IconHandle LoadIcon(InstanceHandle instance, const char* name);
    virtual void DrawIcon(DeviceContext dc, int x, int y, IconHandle icon);

    // The modal dialog: returns after the dialog procedure has called
    // EndDialog, with its result; the owner's messages go on meanwhile.
    virtual int DialogBox(InstanceHandle instance, const DialogTemplate& dialog, WindowHandle owner,
                          DialogProcedure procedure);
    virtual void EndDialog(WindowHandle dialog, int result);
    virtual LResult SendDlgItemMessage(WindowHandle dialog, int id, unsigned message, WParam wParam,
                                       LParam lParam);

    // The help viewer: HELP_INDEX opens the file at its contents, HELP_QUIT
    // says the program no longer needs it.
    virtual bool WinHelp(WindowHandle window, const char* helpFile, unsigned command, std::uintptr_t data);
};

// The backend in use; a silent one until a backend is installed.
Platform& ActivePlatform();
void InstallPlatform(Platform* platform);

// What DefWindowProc does for the messages the program leaves to it: the
// standard system commands, closing, and nothing for everything else.
LResult StandardWindowBehaviour(Platform& platform, WindowHandle window, unsigned message, WParam wParam,
                                LParam lParam);
