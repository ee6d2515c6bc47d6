/*
 * Simulates a small windowing system in memory for tests: windows, timers, menus and dialogs are
 * plain records, and calls are noted as text lines. The program's window procedures really run,
 * called directly on changes such as creation or minimizing, or through the message loop, which
 * draws on posted messages, a posted quit and the test's script. A dialog lives inside DialogBox
 * while a script plays the user, and the dialog procedure's calls find it again by handle in the
 * list of open dialogs.
 */
#include "recording_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// DialogBox adds its count, already raised, so the first dialog gets 0x1001. Windows count up from
// 1, which keeps the two kinds of handle apart while a test creates fewer than 0x1000 windows.
constexpr WindowHandle FirstDialogHandle = 0x1000;
constexpr int IconicClientSide = 36;

std::string Number(std::uintptr_t value) { return std::to_string(value); }

// The table is indexed by the stock number, so its order must match the constants. A number
// outside it, such as the -1 SelectObject passes for a null object, gives "?".
const char* StockName(int stock) {
    static const char* const Names[StockObjectCount] = {"WHITE_BRUSH", "LTGRAY_BRUSH", "GRAY_BRUSH",
                                                        "DKGRAY_BRUSH", "BLACK_BRUSH", "NULL_BRUSH",
                                                        "WHITE_PEN",   "BLACK_PEN",    "NULL_PEN"};
    return stock >= 0 && stock < StockObjectCount ? Names[stock] : "?";
}

// Copies text into a caller's buffer of the given size, cut and terminated.
LResult CopyOut(const std::string& text, char* buffer, std::size_t size) {
    // A size of 0 must leave here, because size - 1 below would wrap to a huge unsigned value.
    if (!buffer || size == 0) return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 becomes "Hel" and returns 3.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LResult>(length);
}

}  // namespace

// ---------------------------------------------------------------- dialog

RecordedDialog::RecordedDialog(RecordingPlatform& platform, WindowHandle handle, WindowHandle owner,
                               const DialogTemplate& dialog, DialogProcedure procedure)
    : platform_(platform), handle_(handle), owner_(owner), template_(dialog), procedure_(procedure) {
    const std::vector<int> groups = ControlGroups(dialog);
    for (int i = 0; i < dialog.ControlCount; ++i) {
        const ControlTemplate& source = dialog.Controls[i];
        Control control;
        control.Id = source.Id;
        control.Role = RoleOf(source);
        control.Group = groups[static_cast<std::size_t>(i)];
        control.TabStop = (source.Style & WS_TABSTOP) != 0;
        if (control.Role == ControlRole::TextStatic || control.Role == ControlRole::PushButton ||
            control.Role == ControlRole::CheckBox || control.Role == ControlRole::RadioButton)
            control.Text = source.Text ? source.Text : "";
        controls_.push_back(std::move(control));
    }
}

// When several controls share an id, the first in template order wins. A wrong id in a script
// aborts the run, while ItemMessage just answers 0 for an id it does not find.
RecordedDialog::Control& RecordedDialog::Find(int id) {
    for (Control& control : controls_)
        if (control.Id == id) return control;
    std::fprintf(stderr, "RecordedDialog: no control %d in %s\n", id, template_.Name);
    std::abort();
}

// Once EndDialog has marked the dialog, the procedure hears nothing more, so clicks and keys later
// in a script are logged but not delivered.
int RecordedDialog::Command(int id) {
    if (ended_) return FALSE_RESULT;
    return procedure_(handle_, WM_COMMAND, static_cast<WParam>(id), MakeLParam(0, BN_CLICKED));
}

void RecordedDialog::Type(int id, const std::string& text) { Find(id).Text = text; }

// The state changes before the notification goes out, so a procedure that sends BM_GETCHECK while
// handling the click sees the new value.
void RecordedDialog::Click(int id) {
    Control& control = Find(id);
    if (control.Role == ControlRole::CheckBox) {
        control.Check = control.Check ? 0 : 1;
    } else if (control.Role == ControlRole::RadioButton) {
        // Clears the whole group, this button included, before setting this one. With radio
        // buttons A, B and C in group 2 and B checked, clicking C leaves only C checked, and
        // buttons of other groups keep their state.
        for (Control& other : controls_)
            if (other.Group == control.Group && other.Role == ControlRole::RadioButton) other.Check = 0;
        control.Check = 1;
    }
    platform_.Log("Click " + std::to_string(id));
    Command(id);
}

void RecordedDialog::Choose(int id, int entry) { Find(id).Selection = entry; }

void RecordedDialog::PressEnter() {
    platform_.Log("Key Enter");
    Command(IDOK);
}

void RecordedDialog::PressEscape() {
    platform_.Log("Key Escape");
    Command(IDCANCEL);
}

LResult RecordedDialog::ItemMessage(int id, unsigned message, WParam wParam, LParam lParam) {
    Control* found = nullptr;
    for (Control& control : controls_)
        if (control.Id == id) found = &control;
    if (!found) return 0;
    Control& control = *found;
    auto* text = reinterpret_cast<char*>(lParam);
    // Taken before the switch, so CB_ADDSTRING returns the index of the new entry: with two
    // entries present, adding a third returns 2.
    const int count = static_cast<int>(control.Entries.size());
    switch (message) {
        case WM_SETTEXT: control.Text = text ? text : ""; return TRUE_RESULT;
        case WM_GETTEXT: return CopyOut(control.Text, text, wParam);
        case BM_SETCHECK: control.Check = static_cast<int>(wParam); return 0;
        case BM_GETCHECK: return control.Check;
        case CB_ADDSTRING: control.Entries.emplace_back(text ? text : ""); return count;
        case CB_GETCOUNT: return count;
        // Choose stores whatever number a script passes, hence the range check on reading.
        case CB_GETCURSEL: return control.Selection >= 0 && control.Selection < count ? control.Selection : CB_ERR;
        case CB_SETCURSEL:
            control.Selection = static_cast<int>(wParam) < count ? static_cast<int>(wParam) : -1;
            return control.Selection >= 0 ? control.Selection : CB_ERR;
        case CB_SELECTSTRING: {
            const int match = FindEntryByPrefix(control.Entries, text ? text : "");
            if (match < 0) return CB_ERR;
            control.Selection = match;
            return match;
        }
        // The length leaves out the terminator that CB_GETLBTEXT also writes, so the caller's
        // buffer needs one byte more: an entry "Blue" reports 4 and takes 5.
        case CB_GETLBTEXTLEN:
            return static_cast<int>(wParam) < count ? static_cast<LResult>(control.Entries[wParam].size()) : CB_ERR;
        case CB_GETLBTEXT:
            if (static_cast<int>(wParam) >= count || !text) return CB_ERR;
            std::memcpy(text, control.Entries[wParam].c_str(), control.Entries[wParam].size() + 1);
            return static_cast<LResult>(control.Entries[wParam].size());
        default: return 0;
    }
}

// ---------------------------------------------------------------- backend

RecordingPlatform::RecordingPlatform() = default;
RecordingPlatform::~RecordingPlatform() = default;

void RecordingPlatform::Log(std::string line) { Calls.push_back(std::move(line)); }

// Null means the handle is unknown or its window is destroyed. The pointer survives other windows
// being added or removed, since std::map does not move its elements, but not the removal of its
// own window.
RecordingPlatform::Window* RecordingPlatform::Find(WindowHandle window) {
    const auto it = Windows.find(window);
    return it == Windows.end() ? nullptr : &it->second;
}

unsigned RecordingPlatform::TimerPeriod(WindowHandle window, unsigned id) const {
    const auto it = Windows.find(window);
    if (it == Windows.end()) return 0;
    const auto timer = it->second.Timers.find(id);
    return timer == it->second.Timers.end() ? 0 : timer->second;
}

std::vector<std::string> RecordingPlatform::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : Calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

std::string RecordingPlatform::MessageName(unsigned message) {
    switch (message) {
        case WM_NULL: return "WM_NULL";
        case WM_CREATE: return "WM_CREATE";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_MOVE: return "WM_MOVE";
        case WM_SIZE: return "WM_SIZE";
        case WM_ACTIVATE: return "WM_ACTIVATE";
        case WM_PAINT: return "WM_PAINT";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_QUIT: return "WM_QUIT";
        case WM_TIMECHANGE: return "WM_TIMECHANGE";
        case WM_ICONERASEBKGND: return "WM_ICONERASEBKGND";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
        case WM_TIMER: return "WM_TIMER";
        default: return "0x" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", message);
            return std::string(hex);
        }();
    }
}

void RecordingPlatform::SetWindowText(WindowHandle window, const char* text) {
    Captions.push_back({window, text});
    if (Window* w = Find(window)) w->Title = text;
}

std::uint16_t RecordingPlatform::RegisterClass(const WindowClass& windowClass) {
    Log(std::string("RegisterClass ") + (windowClass.ClassName ? windowClass.ClassName : ""));
    if (FailRegisterClass || !windowClass.ClassName || !windowClass.Procedure) return 0;
    classes_[windowClass.ClassName] = windowClass.Procedure;
    // The first class gets 0xC001, and 0 is left to mean failure. Registering a name again
    // replaces its procedure without growing the map, so the count does not rise.
    return static_cast<std::uint16_t>(0xC000 + classes_.size());
}

WindowHandle RecordingPlatform::CreateWindow(const char* className, const char* windowName, std::uint32_t style,
                                             int x, int y, int width, int height, WindowHandle, InstanceHandle) {
    Log(std::string("CreateWindow ") + className + " \"" + windowName + "\" " + std::to_string(x) + " " +
        std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height) +
        ((style & WS_VISIBLE) ? " visible" : " hidden"));
    const auto cls = classes_.find(className);
    if (FailCreateWindow || cls == classes_.end()) return 0;
    const WindowHandle handle = nextWindow_++;
    Window& window = Windows[handle];
    window.ClassName = className;
    window.Title = windowName;
    window.Style = style;
    window.X = x;
    window.Y = y;
    window.Width = width;
    window.Height = height;
    window.Procedure = cls->second;
    window.Visible = (style & WS_VISIBLE) != 0;
    // The record is complete and in the map before this call, because the procedure may use the
    // handle at once, for example to set a timer or edit the menu.
    window.Procedure(handle, WM_CREATE, 0, 0);
    return handle;
}

bool RecordingPlatform::DestroyWindow(WindowHandle window) {
    Log("DestroyWindow " + Number(window));
    Window* w = Find(window);
    if (!w) return false;
    // The window must still be in the map here, so that calls such as KillTimer made while
    // handling WM_DESTROY find it. Erasing it afterwards drops its remaining timers, and messages
    // still queued for the handle reach no procedure.
    w->Procedure(window, WM_DESTROY, 0, 0);
    Windows.erase(window);
    return true;
}

bool RecordingPlatform::ShowWindow(WindowHandle window, int command) {
    Log("ShowWindow " + Number(window) + " " + std::to_string(command));
    Window* w = Find(window);
    if (!w) return false;
    const bool wasVisible = w->Visible;
    w->Visible = command != SW_HIDE;
    // WM_SIZE goes out only on a real change, so minimizing twice notifies once. A minimized
    // window still counts as visible, as only SW_HIDE clears that.
    if (command == SW_MINIMIZE && !w->Iconic) {
        w->Iconic = true;
        w->Procedure(window, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && w->Iconic) {
        // Must come before GetClientRect, which would otherwise report the minimized size instead
        // of the restored one.
        w->Iconic = false;
        const ClientRect client = GetClientRect(window);
        w->Procedure(window, WM_SIZE, SIZE_RESTORED, MakeLParam(client.Right, client.Bottom));
    }
    return wasVisible;
}

bool RecordingPlatform::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int, int, int, int,
                                     unsigned flags) {
    const char* band = insertAfter == HWND_TOPMOST ? "TOPMOST" : insertAfter == HWND_NOTOPMOST ? "NOTOPMOST" : "?";
    Log("SetWindowPos " + Number(window) + " " + band + " " + std::to_string(flags));
    Window* w = Find(window);
    if (!w) return false;
    if (insertAfter == HWND_TOPMOST) w->Topmost = true;
    if (insertAfter == HWND_NOTOPMOST) w->Topmost = false;
    return true;
}

CursorHandle RecordingPlatform::LoadCursor(InstanceHandle, int cursorId) {
    return static_cast<CursorHandle>(cursorId);
}

// Takes one message from three sources in a fixed order: the posted queue, then a posted quit,
// then the script. Messages posted while handling a scripted one are therefore drained before the
// script moves on, and a quit cuts off what is left of it.
bool RecordingPlatform::GetMessage(Message& message) {
    if (!posted_.empty()) {
        message = posted_.front();
        posted_.pop_front();
    } else if (quitPosted_) {
        // The flag stays set, so later calls report the quit again, with the same exit code,
        // whenever the posted queue is empty.
        message = {0, WM_QUIT, static_cast<WParam>(quitCode_), 0};
    } else if (!Script.empty()) {
        message = Script.front();
        Script.pop_front();
        // Resolved when the message is taken, so a test can fill the script before the program has
        // created its window.
        if (message.Window == 0) message.Window = FirstWindow();
    } else {
        // Nothing left to happen: the test is over, end the loop.
        Log("Get (script ended)");
        message = {0, WM_QUIT, 0, 0};
        return false;
    }
    Log("Get " + MessageName(message.Id));
    return message.Id != WM_QUIT;
}

void RecordingPlatform::TranslateMessage(const Message&) {}

LResult RecordingPlatform::DispatchMessage(const Message& message) {
    Log("Dispatch " + MessageName(message.Id) + " " + Number(message.wParam));
    Window* w = Find(message.Window);
    if (!w) return 0;
    return w->Procedure(message.Window, message.Id, message.wParam, message.lParam);
}

LResult RecordingPlatform::SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    return w->Procedure(window, message, wParam, lParam);
}

bool RecordingPlatform::PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    posted_.push_back({window, message, wParam, lParam});
    return true;
}

// Only sets the flag. GetMessage hands out posted messages first, so those already queued are
// still delivered before the loop ends.
void RecordingPlatform::PostQuitMessage(int exitCode) {
    Log("PostQuitMessage " + std::to_string(exitCode));
    quitPosted_ = true;
    quitCode_ = exitCode;
}

LResult RecordingPlatform::DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (message == WM_ICONERASEBKGND) {
        Log("DefWindowProc WM_ICONERASEBKGND");
        return 1;
    }
    if (message == WM_SYSCOMMAND) Log("DefWindowProc WM_SYSCOMMAND " + Number(wParam));
    return StandardWindowBehaviour(*this, window, message, wParam, lParam);
}

// No clock runs here: the period is only stored, and WM_TIMER arrives when a test scripts or posts
// it. Setting an id again replaces its period, and 0 means failure.
unsigned RecordingPlatform::SetTimer(WindowHandle window, unsigned id, std::uint16_t milliseconds) {
    Log("SetTimer " + Number(window) + " " + std::to_string(id) + " " + std::to_string(milliseconds));
    Window* w = Find(window);
    if (FailSetTimer || !w) return 0;
    w->Timers[id] = milliseconds;
    return 1;
}

bool RecordingPlatform::KillTimer(WindowHandle window, unsigned id) {
    Log("KillTimer " + Number(window) + " " + std::to_string(id));
    Window* w = Find(window);
    // Killing the same timer twice succeeds only the first time, as erase then finds nothing.
    return w && w->Timers.erase(id) > 0;
}

void RecordingPlatform::MessageBeep(unsigned type) {
    Log("MessageBeep " + std::to_string(type));
    Beeps.push_back(type);
}

int RecordingPlatform::MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
    Log(std::string("MessageBox ") + caption);
    Boxes.push_back({owner, text, caption, type});
    if (OnMessageBox) OnMessageBox(Boxes.back());
    return IDOK;
}

// The window's handle doubles as its menu handle, which is why the menu functions pass their menu
// to Find. With revert, the program's edits are replaced by a new standard menu.
MenuHandle RecordingPlatform::GetSystemMenu(WindowHandle window, bool revert) {
    Window* w = Find(window);
    if (!w) return 0;
    if (revert) w->Menu = SystemMenu::Standard();
    return window;
}

// Items are addressed by position only: without MF_BYPOSITION the call is logged but changes
// nothing and returns false. DeleteMenu and ModifyMenu keep the same rule.
bool RecordingPlatform::InsertMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) {
    Log("InsertMenu " + std::to_string(position) + " " + std::to_string(id) + " " + (text ? text : "-"));
    Window* w = Find(menu);
    return w && (flags & MF_BYPOSITION) && w->Menu.Insert(position, flags, id, text);
}

bool RecordingPlatform::DeleteMenu(MenuHandle menu, unsigned position, unsigned flags) {
    Log("DeleteMenu " + std::to_string(position));
    Window* w = Find(menu);
    return w && (flags & MF_BYPOSITION) && w->Menu.Delete(position);
}

bool RecordingPlatform::ModifyMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) {
    Log("ModifyMenu " + std::to_string(position) + " " + std::to_string(id) + " " + (text ? text : "-"));
    Window* w = Find(menu);
    return w && (flags & MF_BYPOSITION) && w->Menu.Modify(position, flags, id, text);
}

unsigned RecordingPlatform::GetMenuItemID(MenuHandle menu, unsigned position) {
    Window* w = Find(menu);
    return w ? w->Menu.ItemId(position) : static_cast<unsigned>(-1);
}

void RecordingPlatform::InvalidateRect(WindowHandle window, bool erase) {
    Log("InvalidateRect " + Number(window) + (erase ? " erase" : ""));
}

DeviceContext RecordingPlatform::BeginPaint(WindowHandle window) {
    Log("BeginPaint " + Number(window));
    return nextDc_++;
}

void RecordingPlatform::EndPaint(WindowHandle, DeviceContext) { Log("EndPaint"); }

DeviceContext RecordingPlatform::GetDC(WindowHandle window) {
    Log("GetDC " + Number(window));
    return nextDc_++;
}

void RecordingPlatform::ReleaseDC(WindowHandle, DeviceContext) { Log("ReleaseDC"); }

ClientRect RecordingPlatform::GetClientRect(WindowHandle window) {
    Window* w = Find(window);
    if (!w) return {};
    // The frame of the old desktop: a one-pixel border and a caption of twenty.
    if (w->Iconic) return {0, 0, IconicClientSide, IconicClientSide};
    // A window created 200 by 100 reports 198 by 79. SetWindowPos does not alter the stored size,
    // so this follows from what CreateWindow was given.
    return {0, 0, w->Width - 2, w->Height - 21};
}

GdiObject RecordingPlatform::GetStockObject(int stockObject) {
    // Shifted by one so that stock number 0 does not become the null handle. SelectObject
    // subtracts it again to find the name.
    return stockObject >= 0 && stockObject < StockObjectCount ? static_cast<GdiObject>(stockObject + 1) : 0;
}

GdiObject RecordingPlatform::SelectObject(DeviceContext, GdiObject object) {
    Log(std::string("SelectObject ") + StockName(static_cast<int>(object) - 1));
    return 0;
}

void RecordingPlatform::Rectangle(DeviceContext, int left, int top, int right, int bottom) {
    Log("Rectangle " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
        std::to_string(bottom));
}

unsigned RecordingPlatform::SetTextAlign(DeviceContext, unsigned flags) {
    Log("SetTextAlign " + std::to_string(flags));
    return 0;
}

void RecordingPlatform::MoveTo(DeviceContext, int x, int y) {
    Log("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

int RecordingPlatform::DrawText(DeviceContext, const char* text, int length, const ClientRect&, unsigned format) {
    const std::string shown = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    Log("DrawText " + std::to_string(format) + " " + shown);
    return 16;
}

IconHandle RecordingPlatform::LoadIcon(InstanceHandle, const char* name) {
    if (!name || !*name) return 0;
    iconNames_.emplace_back(name);
    // The handle is the position counted from 1, with 0 left for failure: the first icon gets 1
    // and DrawIcon finds its name at index 0. Loading a name again adds another handle.
    return iconNames_.size();
}

void RecordingPlatform::DrawIcon(DeviceContext, int x, int y, IconHandle icon) {
    const std::string name = icon >= 1 && icon <= iconNames_.size() ? iconNames_[icon - 1] : "(none)";
    Log("DrawIcon " + std::to_string(x) + " " + std::to_string(y) + " " + name);
}

int RecordingPlatform::DialogBox(InstanceHandle, const DialogTemplate& dialog, WindowHandle owner,
                                 DialogProcedure procedure) {
    Log(std::string("DialogBox ") + dialog.Name + " " + Number(owner));
    ++dialogsRun_;
    RecordedDialog recorded(*this, FirstDialogHandle + static_cast<WindowHandle>(dialogsRun_), owner, dialog,
                            procedure);
    // Must precede WM_INITDIALOG, whose handler may already send control messages or end the
    // dialog, and both look it up in this list. The list works as a stack, so a dialog opened from
    // within another leaves the outer one reachable.
    openDialogs_.push_back(&recorded);
    procedure(recorded.Handle(), WM_INITDIALOG, 0, 0);
    if (!DialogScripts.empty()) {
        // Removed from the queue before it runs, so a dialog opened during this script takes the
        // next entry, not this one again.
        const auto script = std::move(DialogScripts.front());
        DialogScripts.pop_front();
        script(recorded);
    } else {
        recorded.PressEnter();
    }
    openDialogs_.pop_back();
    if (!recorded.Ended()) {
        // A real dialog would still be waiting for the user; say so instead of hanging.
        Log("DialogBox left open");
        return -1;
    }
    Log("DialogBox returned " + std::to_string(recorded.Result()));
    return recorded.Result();
}

// Only marks the dialog: the script runs to its end before DialogBox returns the result. A second
// call overwrites the first result, and an unknown handle is just logged.
void RecordingPlatform::EndDialog(WindowHandle dialog, int result) {
    Log("EndDialog " + std::to_string(result));
    for (RecordedDialog* open : openDialogs_)
        if (open->Handle() == dialog) {
            open->ended_ = true;
            open->result_ = result;
        }
}

LResult RecordingPlatform::SendDlgItemMessage(WindowHandle dialog, int id, unsigned message, WParam wParam,
                                              LParam lParam) {
    for (RecordedDialog* open : openDialogs_)
        if (open->Handle() == dialog) return open->ItemMessage(id, message, wParam, lParam);
    return 0;
}

bool RecordingPlatform::WinHelp(WindowHandle, const char* helpFile, unsigned command, std::uintptr_t) {
    Log(std::string("WinHelp ") + helpFile + " " + (command == HELP_INDEX ? "HELP_INDEX" :
                                                     command == HELP_QUIT  ? "HELP_QUIT"
                                                                           : std::to_string(command)));
    // Commands other than these two are logged but leave HelpOpen as it was.
    if (command == HELP_INDEX) HelpOpen = true;
    if (command == HELP_QUIT) HelpOpen = false;
    return true;
}
