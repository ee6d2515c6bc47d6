#include "platform.h"

namespace {

class NullPlatform final : public Platform {
public:
    void SetWindowText(WindowHandle, const char*) override {}
};

NullPlatform Silent;
Platform* Installed = &Silent;

}  // namespace

Platform& ActivePlatform() { return *Installed; }

void InstallPlatform(Platform* platform) { Installed = platform ? platform : &Silent; }

LResult StandardWindowBehaviour(Platform& platform, WindowHandle window, unsigned message, WParam wParam, LParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of a system command belong to the desktop.
            switch (wParam & 0xFFF0u) {
                case SC_RESTORE: platform.ShowWindow(window, SW_RESTORE); break;
                case SC_MINIMIZE: platform.ShowWindow(window, SW_MINIMIZE); break;
                case SC_CLOSE: platform.SendMessage(window, WM_CLOSE, 0, 0); break;
                default: break;
            }
            return 0;
        case WM_CLOSE:
            platform.DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

// Without a desktop every call does nothing and reports failure.
std::uint16_t Platform::RegisterClass(const WindowClass&) { return 0; }
WindowHandle Platform::CreateWindow(const char*, const char*, std::uint32_t, int, int, int, int, WindowHandle, InstanceHandle) { return 0; }
bool Platform::DestroyWindow(WindowHandle) { return false; }
bool Platform::ShowWindow(WindowHandle, int) { return false; }
bool Platform::SetWindowPos(WindowHandle, WindowHandle, int, int, int, int, unsigned) { return false; }
CursorHandle Platform::LoadCursor(InstanceHandle, int) { return 0; }
bool Platform::GetMessage(Message&) { return false; }
void Platform::TranslateMessage(const Message&) {}
LResult Platform::DispatchMessage(const Message&) { return 0; }
LResult Platform::SendMessage(WindowHandle, unsigned, WParam, LParam) { return 0; }
bool Platform::PostMessage(WindowHandle, unsigned, WParam, LParam) { return false; }
void Platform::PostQuitMessage(int) {}
LResult Platform::DefWindowProc(WindowHandle, unsigned, WParam, LParam) { return 0; }
unsigned Platform::SetTimer(WindowHandle, unsigned, std::uint16_t) { return 0; }
bool Platform::KillTimer(WindowHandle, unsigned) { return false; }
void Platform::MessageBeep(unsigned) {}
int Platform::MessageBox(WindowHandle, const char*, const char*, unsigned) { return 0; }
MenuHandle Platform::GetSystemMenu(WindowHandle, bool) { return 0; }
bool Platform::InsertMenu(MenuHandle, unsigned, unsigned, unsigned, const char*) { return false; }
bool Platform::DeleteMenu(MenuHandle, unsigned, unsigned) { return false; }
bool Platform::ModifyMenu(MenuHandle, unsigned, unsigned, unsigned, const char*) { return false; }
unsigned Platform::GetMenuItemID(MenuHandle, unsigned) { return 0; }
void Platform::InvalidateRect(WindowHandle, bool) {}
DeviceContext Platform::BeginPaint(WindowHandle) { return 0; }
void Platform::EndPaint(WindowHandle, DeviceContext) {}
DeviceContext Platform::GetDC(WindowHandle) { return 0; }
void Platform::ReleaseDC(WindowHandle, DeviceContext) {}
ClientRect Platform::GetClientRect(WindowHandle) { return {}; }
GdiObject Platform::GetStockObject(int) { return 0; }
GdiObject Platform::SelectObject(DeviceContext, GdiObject) { return 0; }
void Platform::Rectangle(DeviceContext, int, int, int, int) {}
unsigned Platform::SetTextAlign(DeviceContext, unsigned) { return 0; }
void Platform::MoveTo(DeviceContext, int, int) {}
int Platform::DrawText(DeviceContext, const char*, int, const ClientRect&, unsigned) { return 0; }
IconHandle Platform::LoadIcon(InstanceHandle, const char*) { return 0; }
void Platform::DrawIcon(DeviceContext, int, int, IconHandle) {}
int Platform::DialogBox(InstanceHandle, const DialogTemplate&, WindowHandle, DialogProcedure) { return -1; }
void Platform::EndDialog(WindowHandle, int) {}
LResult Platform::SendDlgItemMessage(WindowHandle, int, unsigned, WParam, LParam) { return 0; }
bool Platform::WinHelp(WindowHandle, const char*, unsigned, std::uintptr_t) { return false; }
