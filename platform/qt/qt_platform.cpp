/*
 * Carries out the windowing calls of an old message-driven desktop with Qt widgets, timers and
 * dialogs. A window is a record found by its handle; the program draws into the record's pictures
 * through device contexts, and the widget or the icon shows them afterwards. Desktop events reach
 * the window procedure either directly through Deliver or through the queue that GetMessage
 * empties. The modal depth decides which way timer ticks go and blocks closing while a dialog or
 * box is open. Program code can run inside most calls here, so handles are looked up again where a
 * callback may come late.
 */
#include "qt_platform.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <unordered_map>

#include "ansi_text.h"
#include "clock_change_watch.h"
#include "desktop_window.h"
#include "first_paint_trace.h"
#include "help_viewer.h"
#include "icon_file.h"
#include "paint_context.h"
#include "template_dialog.h"

namespace {

// The old desktop's frame around a window without a sizing border: one pixel
// each side and a caption of twenty. The client area keeps the old size, so
// the two status lines fit under any title bar of today.
constexpr int OldBorder = 1;
constexpr int OldCaption = 20;
// A minimized window of the old desktop: the 32 x 32 icon with two pixels round it.
constexpr int IconicSide = 36;

// Text from the program is in Windows-1252. Null counts as an empty text.
QString FromProgramText(const char* text) { return QString::fromStdString(Windows1252ToUtf8(text ? text : "")); }

// "\r" alone breaks the lines of a box text.
QString BoxText(const char* text) {
    QString shown = FromProgramText(text);
    // The pairs go first; otherwise "a\r\nb" would become "a\n\nb", with an empty line between.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

// The low four bits of a system command do not count: 0xF012 is compared as 0xF010.
bool Is(WParam command, WParam systemCommand) { return (command & 0xFFF0u) == systemCommand; }

}  // namespace

// The state of one window. Its address stays the same until the backend goes, even after
// DestroyWindow, so a method may still use its record after the window procedure has run.
struct QtPlatform::WindowRecord {
    WindowHandle Handle = 0;
    WindowProcedure Procedure = nullptr;
    std::unique_ptr<DesktopWindow> Widget;
    SystemMenu Menu = SystemMenu::Standard();
    std::map<unsigned, std::unique_ptr<QTimer>> Timers;
    // The size of the client area when not minimized; it stays known while the window is an icon.
    QSize Client;
    bool Iconic = false;
    bool Active = false;
    // Set by InvalidateRect and cleared by BeginPaint. While it is set, GetMessage makes a
    // WM_PAINT whenever nothing else is waiting.
    bool Invalid = false;
    bool Topmost = false;
    // The program draws into ClientImage when the window is open and into IconSurface when it is
    // minimized. PublishedIcon is the last icon picture handed to the desktop, kept for
    // comparison.
    QImage ClientImage;
    QImage IconSurface;
    QImage PublishedIcon;
    bool PublishScheduled = false;
    std::unique_ptr<QMenu> ContextMenu;
    // Declared after ContextMenu and so destroyed before it, since the tray icon uses that menu
    // without owning it.
    std::unique_ptr<QSystemTrayIcon> Tray;
    bool TrayChecked = false;  // the tray is looked for once, after the first picture
    struct KeptIcon {
        QImage Picture;
        QIcon Icon;
    };
    std::unordered_map<std::size_t, KeptIcon> Icons;  // by picture: 16 frames on one background
};

// Marks the time a dialog or box is open. It counts rather than flags, as a box can open on top of
// a dialog.
struct QtPlatform::ModalScope {
    explicit ModalScope(QtPlatform& platform) : Platform(platform) { ++Platform.modalDepth_; }
    ~ModalScope() {
        --Platform.modalDepth_;
        // Makes GetMessage hand out a WM_NULL, so the program's loop gets a turn soon after the
        // box has closed.
        Platform.deliveredSinceGet_ = true;
    }
    QtPlatform& Platform;
};

QtPlatform::QtPlatform() {
    clockWatch_ = std::make_unique<ClockChangeWatch>([this] { DeliverClockChange(); });
}

QtPlatform::~QtPlatform() {
    // The contexts go first: their painters must end before the pictures in the window records are
    // destroyed.
    contexts_.clear();
    help_.reset();
    windows_.clear();
    destroyed_.clear();
}

QtPlatform::WindowRecord* QtPlatform::Find(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

// Calls the window procedure at once and returns its answer; an unknown or destroyed window gives
// 0. The flag tells GetMessage that something has reached a window since its last message.
LResult QtPlatform::Deliver(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    deliveredSinceGet_ = true;
    return record->Procedure(window, message, wParam, lParam);
}

// ------------------------------------------------------------------ for tests

QWidget* QtPlatform::WindowWidget(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record ? record->Widget.get() : nullptr;
}

QImage QtPlatform::IconPicture(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record ? record->PublishedIcon : QImage();
}

QImage QtPlatform::ClientImage(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record ? record->ClientImage : QImage();
}

bool QtPlatform::IsTopmost(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record && record->Topmost;
}

QMenu* QtPlatform::ContextMenu(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return nullptr;
    // Filled here because the menu is otherwise rebuilt only when it is about to be shown.
    RebuildMenu(*record);
    return record->ContextMenu.get();
}

QWidget* QtPlatform::HelpWindow() const { return help_ ? help_->Window() : nullptr; }

void QtPlatform::DeliverClockChange() {
    // Every top-level window hears of it, at once.
    std::vector<WindowHandle> handles;
    // The handles are copied first, as a window procedure may create or destroy windows and so
    // upset a walk through windows_. Deliver skips a handle that has gone in the meantime.
    for (const auto& [handle, record] : windows_) handles.push_back(handle);
    for (WindowHandle handle : handles) Deliver(handle, WM_TIMECHANGE, 0, 0);
}

// ------------------------------------------------------------------ windows

void QtPlatform::SetWindowText(WindowHandle window, const char* text) {
    WindowRecord* record = Find(window);
    if (!record) return;
    const QString title = FromProgramText(text);
    record->Widget->setWindowTitle(title);
    if (record->Tray && record->Tray->toolTip() != title) record->Tray->setToolTip(title);
}

std::uint16_t QtPlatform::RegisterClass(const WindowClass& windowClass) {
    // 0 means failure, so the value for success starts above it: the first class gives 0xC001.
    if (!windowClass.ClassName || !windowClass.Procedure) return 0;
    classes_[windowClass.ClassName] = windowClass;
    return static_cast<std::uint16_t>(0xC000 + classes_.size());
}

WindowHandle QtPlatform::CreateWindow(const char* className, const char* windowName, std::uint32_t style, int x,
                                      int y, int width, int height, WindowHandle, InstanceHandle) {
    const auto cls = classes_.find(className ? className : "");
    if (cls == classes_.end()) return 0;
    const WindowHandle handle = nextWindow_++;
    auto record = std::make_unique<WindowRecord>();
    record->Handle = handle;
    record->Procedure = cls->second.Procedure;
    record->Widget = std::make_unique<DesktopWindow>(*this, handle);
    DesktopWindow& widget = *record->Widget;

    // CustomizeWindowHint turns off Qt's default title bar buttons, leaving just those that the
    // style asks for below.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_MAXIMIZEBOX) && (style & WS_THICKFRAME)) flags |= Qt::WindowMaximizeButtonHint;
    widget.setWindowFlags(flags);
    widget.setObjectName(QString::fromLatin1(className));
    widget.setWindowTitle(FromProgramText(windowName));
    if (cls->second.Cursor == static_cast<CursorHandle>(IDC_UPARROW)) widget.setCursor(Qt::UpArrowCursor);

    // Width and height include the old frame: 202 x 61 leaves a client area of 200 x 40. At least
    // one pixel each way remains, since a QImage without pixels cannot be painted on.
    record->Client = QSize(std::max(1, width - 2 * OldBorder), std::max(1, height - OldCaption - OldBorder));
    widget.setFixedSize(record->Client);  // no sizing border, no maximizing
    widget.move(x, y);                    // the frame's corner, as the old desktop placed it
    record->ClientImage = QImage(record->Client, QImage::Format_ARGB32_Premultiplied);
    record->ClientImage.fill(Qt::white);
    record->IconSurface = QImage(IconicSide, IconicSide, QImage::Format_ARGB32_Premultiplied);
    record->IconSurface.fill(Qt::transparent);

    record->ContextMenu = std::make_unique<QMenu>();
    QMenu* menu = record->ContextMenu.get();
    // Items are greyed by the state of the moment, so the menu is filled anew each time it opens.
    // The handle is captured instead of the record, because the window may have been destroyed by
    // then.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, handle] {
        if (WindowRecord* r = Find(handle)) RebuildMenu(*r);
    });

    // Stored before WM_CREATE, because Deliver finds the procedure through windows_ and the
    // procedure may already use the new handle for timers, menus or painting.
    windows_[handle] = std::move(record);
    Deliver(handle, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOWNORMAL);
    return handle;
}

void QtPlatform::MakeTrayIcon(WindowRecord& record) {
    // Without a tray, record.Tray stays null, and the other methods test for that.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    record.Tray = std::make_unique<QSystemTrayIcon>();
    record.Tray->setContextMenu(record.ContextMenu.get());
    const WindowHandle handle = record.Handle;
    QObject::connect(record.Tray.get(), &QSystemTrayIcon::activated, this,
                     [this, handle](QSystemTrayIcon::ActivationReason reason) {
                         WindowRecord* r = Find(handle);
                         // While a dialog or box is open the tray click does nothing, just like
                         // the close button.
                         if (!r || InModalLoop()) return;
                         if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
                         if (r->Iconic) {
                             // Restoring goes through the program as a system command, so its
                             // window procedure sees it as if chosen from the menu. An open window
                             // is merely brought to the front.
                             PostMessage(handle, WM_SYSCOMMAND, SC_RESTORE, 0);
                         } else {
                             r->Widget->raise();
                             r->Widget->activateWindow();
                         }
                     });
}

bool QtPlatform::DestroyWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // Sent while the handle still works, so the procedure can stop its timers or read its window.
    // After the erase below, Find no longer knows the handle, and DispatchMessage drops messages
    // still queued for it.
    Deliver(window, WM_DESTROY, 0, 0);
    // Destroying the timers stops them, so no tick comes for a window that has gone.
    record->Timers.clear();
    if (record->Tray) record->Tray->hide();
    record->Widget->hide();
    // Kept until the backend goes, as the destroy may come from inside the widget's own events.
    destroyed_.push_back(std::move(windows_[window]));
    windows_.erase(window);
    return true;
}

bool QtPlatform::ShowWindow(WindowHandle window, int command) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    QWidget& widget = *record->Widget;
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    const bool wasVisible = widget.isVisible();
    switch (command) {
        case SW_HIDE: widget.hide(); break;
        case SW_MINIMIZE:
            widget.showMinimized();
            // Told here directly, so the program gets its WM_SIZE even on a desktop that does not
            // iconify. A second report of the same state is ignored by WindowStateChanged.
            WindowStateChanged(window, true);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            widget.showNormal();
            widget.raise();
            widget.activateWindow();
            WindowStateChanged(window, false);
            break;
        default: widget.show(); break;
    }
    return wasVisible;
}

bool QtPlatform::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                              unsigned flags) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    QWidget& widget = *record->Widget;
    // Other values of insertAfter do not change the stacking.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        record->Topmost = insertAfter == HWND_TOPMOST;
        Qt::WindowFlags windowFlags = widget.windowFlags();
        windowFlags.setFlag(Qt::WindowStaysOnTopHint, record->Topmost);
        if (QWindow* native = widget.windowHandle()) {
            // Changing the flags of a live window through the widget would hide it.
            widget.overrideWindowFlags(windowFlags);
            native->setFlags(windowFlags);
        } else {
            // Before the native window exists there is nothing to hide, so the ordinary call will
            // do.
            widget.setWindowFlags(windowFlags);
        }
    }
    if (!(flags & SWP_NOMOVE)) widget.move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        record->Client = QSize(std::max(1, width - 2 * OldBorder), std::max(1, height - OldCaption - OldBorder));
        widget.setFixedSize(record->Client);
    }
    return true;
}

// The handle is the cursor's number itself, which is why CreateWindow can compare a class's cursor
// with IDC_UPARROW.
CursorHandle QtPlatform::LoadCursor(InstanceHandle, int cursorId) { return static_cast<CursorHandle>(cursorId); }

void QtPlatform::WindowStateChanged(WindowHandle window, bool minimized) {
    WindowRecord* record = Find(window);
    if (!record || record->Iconic == minimized) return;
    // Set before WM_SIZE goes out. GetClientRect and OpenContext choose by this flag, so a
    // procedure that measures or draws while handling the message already gets the 36 x 36 icon or
    // the full client area.
    record->Iconic = minimized;
    if (minimized) {
        Deliver(window, WM_SIZE, SIZE_MINIMIZED, MakeLParam(IconicSide, IconicSide));
    } else {
        Deliver(window, WM_SIZE, SIZE_RESTORED,
                MakeLParam(static_cast<unsigned>(record->Client.width()), static_cast<unsigned>(record->Client.height())));
    }
    record->Widget->update();
}

void QtPlatform::WindowActivationChanged(WindowHandle window, bool active) {
    WindowRecord* record = Find(window);
    // The program hears of real changes only; a repeated report of the same state stops here.
    if (!record || record->Active == active) return;
    record->Active = active;
    Deliver(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void QtPlatform::WindowMoved(WindowHandle window, int x, int y) {
    Deliver(window, WM_MOVE, 0, MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
}

void QtPlatform::WindowCloseRequested(WindowHandle window) {
    // With a dialog or a box up the window is out of reach, as its owner was on the old desktop.
    if (!InModalLoop()) PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void QtPlatform::PaintWindow(WindowHandle window, QWidget& widget) {
    WindowRecord* record = Find(window);
    QPainter painter(&widget);
    if (!record) return;
    TraceFirstPaint();
    // A repaint only copies the stored picture. The window procedure is not called, so Qt may ask
    // for it at any time without the program drawing again.
    if (!record->Iconic) {
        painter.drawImage(0, 0, record->ClientImage);
        return;
    }
    // Minimized, yet still on screen: a desktop without a window manager does
    // not iconify. Show the icon's picture where the window is.
    painter.fillRect(widget.rect(), widget.palette().window());
    // Until the first icon has been published, the surface the program draws on stands in for it.
    painter.drawImage(0, 0, record->PublishedIcon.isNull() ? record->IconSurface : record->PublishedIcon);
}

// ------------------------------------------------------------------ the system menu

void QtPlatform::RebuildMenu(WindowRecord& record) {
    QMenu& menu = *record.ContextMenu;
    // This also deletes the old actions along with their connections, so a click cannot post a
    // command twice.
    menu.clear();
    const WindowHandle handle = record.Handle;
    for (const MenuItem& item : record.Menu.Items()) {
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(FromProgramText(item.Text.c_str()));
        // In an open window Restore is greyed while Minimize and Move can be chosen; in a
        // minimized one it is the other way round. With a dialog or box open, all commands are
        // greyed.
        bool enabled = !(item.Flags & MF_GRAYED) && !InModalLoop();
        // The desktop greys the standard commands that make no sense in the present state.
        if (Is(item.Id, SC_RESTORE)) enabled = enabled && record.Iconic;
        if (Is(item.Id, SC_MINIMIZE) || Is(item.Id, SC_MOVE)) enabled = enabled && !record.Iconic;
        action->setEnabled(enabled);
        // Copied, because the action may be triggered long after the item has been changed or
        // removed from the record's menu.
        const unsigned id = item.Id;
        QObject::connect(action, &QAction::triggered, this, [this, handle, id] {
            PostMessage(handle, WM_SYSCOMMAND, id, 0);
        });
    }
}

void QtPlatform::OpenContextMenu(WindowHandle window, const QPoint& globalPosition) {
    WindowRecord* record = Find(window);
    if (!record) return;
    // Returns at once. The menu's aboutToShow signal fills it through RebuildMenu before it
    // appears.
    record->ContextMenu->popup(globalPosition);
}

MenuHandle QtPlatform::GetSystemMenu(WindowHandle window, bool revert) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    if (revert) record->Menu = SystemMenu::Standard();
    // A window's handle also serves as the handle of its menu, so the menu calls below look it up
    // with Find. With revert set, the program's own changes are dropped first.
    return window;
}

bool QtPlatform::InsertMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) {
    WindowRecord* record = Find(menu);
    // Items can be addressed by position only; a call without MF_BYPOSITION fails. The change is
    // made in the record's menu, and the Qt menu picks it up the next time it opens.
    return record && (flags & MF_BYPOSITION) && record->Menu.Insert(position, flags, id, text);
}

bool QtPlatform::DeleteMenu(MenuHandle menu, unsigned position, unsigned flags) {
    WindowRecord* record = Find(menu);
    return record && (flags & MF_BYPOSITION) && record->Menu.Delete(position);
}

bool QtPlatform::ModifyMenu(MenuHandle menu, unsigned position, unsigned flags, unsigned id, const char* text) {
    WindowRecord* record = Find(menu);
    return record && (flags & MF_BYPOSITION) && record->Menu.Modify(position, flags, id, text);
}

unsigned QtPlatform::GetMenuItemID(MenuHandle menu, unsigned position) {
    WindowRecord* record = Find(menu);
    // The largest unsigned value means that there is no such window.
    return record ? record->Menu.ItemId(position) : static_cast<unsigned>(-1);
}

// ------------------------------------------------------------------ messages

bool QtPlatform::GetMessage(Message& message) {
    // Picks the next message in a fixed order: posted ones, then quit, then painting, then one
    // WM_NULL, and only then does it wait. A timer tick, for example, is returned as WM_TIMER;
    // delivering it sets the flag, so the next call with nothing else waiting returns WM_NULL, and
    // the one after that sleeps.
    QEventLoop loop;
    for (;;) {
        if (!posted_.empty()) {
            message = posted_.front();
            posted_.pop_front();
            deliveredSinceGet_ = false;
            return true;
        }
        // Checked after the queue, so messages already posted are still handled. The mark is not
        // cleared: once the queue is empty, further calls report WM_QUIT again.
        if (quitPosted_) {
            message = {0, WM_QUIT, static_cast<WParam>(quitCode_), 0};
            return false;
        }
        // Painting comes after all posted messages. The mark stays set here, so a window that does
        // not get to BeginPaint is offered WM_PAINT again.
        for (auto& [handle, record] : windows_) {
            if (record->Invalid) {
                message = {handle, WM_PAINT, 0, 0};
                deliveredSinceGet_ = false;
                return true;
            }
        }
        // Qt hands the program few messages of its own. One WM_NULL after
        // anything has reached a window lets the loop draw what that changed
        // now, not a whole timer period later.
        if (deliveredSinceGet_) {
            deliveredSinceGet_ = false;
            message = {0, WM_NULL, 0, 0};
            return true;
        }
        // Sleeps until Qt has something to do. The handlers run inside this call and may post a
        // message, mark a window invalid or deliver straight to a procedure, so all the conditions
        // are checked again.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtPlatform::TranslateMessage(const Message&) {}

LResult QtPlatform::DispatchMessage(const Message& message) {
    // WM_NULL reaches no window and so leaves the flag alone; the next GetMessage can then wait. A
    // message whose window was destroyed while it was queued is dropped.
    if (message.Id == WM_NULL || !Find(message.Window)) return 0;
    return Deliver(message.Window, message.Id, message.wParam, message.lParam);
}

LResult QtPlatform::SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    return Deliver(window, message, wParam, lParam);
}

bool QtPlatform::PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    // The window is not checked until DispatchMessage, so the result is true even for an unknown
    // handle. SendMessage, by contrast, runs the procedure before it returns.
    posted_.push_back({window, message, wParam, lParam});
    return true;
}

void QtPlatform::PostQuitMessage(int exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
}

LResult QtPlatform::DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    WindowRecord* record = Find(window);
    switch (message) {
        case WM_ICONERASEBKGND: {
            // wParam carries the device context. Only a minimized window is cleared, to
            // transparent; 1 reports the background as done in either case.
            const auto it = contexts_.find(static_cast<DeviceContext>(wParam));
            if (record && record->Iconic && it != contexts_.end()) it->second->EraseToTransparent();
            return 1;
        }
        // BeginPaint clears the invalid mark. Without it, GetMessage would return WM_PAINT for
        // this window over and over.
        case WM_PAINT: {
            // Nothing to draw, but the window counts as painted.
            EndPaint(window, BeginPaint(window));
            return 0;
        }
        case WM_SYSCOMMAND:
            if (record && Is(wParam, SC_MOVE)) {
                // The desktop itself takes over the dragging, which needs a native window; before
                // one exists the command does nothing.
                if (QWindow* native = record->Widget->windowHandle()) native->startSystemMove();
                return 0;
            }
            return StandardWindowBehaviour(*this, window, message, wParam, lParam);
        default: return StandardWindowBehaviour(*this, window, message, wParam, lParam);
    }
}

// ------------------------------------------------------------------ timers

unsigned QtPlatform::SetTimer(WindowHandle window, unsigned id, std::uint16_t milliseconds) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    // An id already in use keeps its timer and restarts it with the new period, so a window has at
    // most one timer for an id.
    auto& timer = record->Timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, window, id] { TimerFired(window, id); });
    }
    // A period of 0 is raised to 1 ms, since a Qt timer of 0 would fire on every turn of the event
    // loop. The 16-bit parameter limits the period to 65535 ms, a little over a minute.
    timer->start(std::max<int>(1, milliseconds));
    return 1;
}

bool QtPlatform::KillTimer(WindowHandle window, unsigned id) {
    WindowRecord* record = Find(window);
    // Removing the entry destroys the timer and so stops it. A WM_TIMER already in the queue is
    // still delivered.
    return record && record->Timers.erase(id) > 0;
}

void QtPlatform::TimerFired(WindowHandle window, unsigned id) {
    // While a box runs its own event loop, the program is not calling GetMessage. A posted tick
    // would lie in the queue until the box closed, and the window would stand still.
    if (InModalLoop()) {
        // The modal loop takes the tick straight to the window.
        Deliver(window, WM_TIMER, id, 0);
        return;
    }
    // A timer never has more than one tick waiting.
    for (const Message& waiting : posted_)
        if (waiting.Window == window && waiting.Id == WM_TIMER && waiting.wParam == id) return;
    PostMessage(window, WM_TIMER, id, 0);
}

// ------------------------------------------------------------------ boxes

void QtPlatform::MessageBeep(unsigned) {
    ++beeps_;
    QApplication::beep();
}

int QtPlatform::MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
    // When an answerer is set, its answer is returned and no box is shown; it gets the texts
    // unconverted, with null turned into "".
    if (BoxAnswerer) return BoxAnswerer(owner, text ? text : "", caption ? caption : "", type);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((type & MB_ICONMASK) == MB_ICONINFORMATION) icon = QMessageBox::Information;
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) icon = QMessageBox::Warning;
    QWidget* ownerWidget = WindowWidget(owner);
    QMessageBox box(icon, FromProgramText(caption), BoxText(text), QMessageBox::Ok,
                    ownerWidget && ownerWidget->isVisible() ? ownerWidget : nullptr);
    // Left to itself, Qt would guess the format and could treat a text containing tags as HTML.
    box.setTextFormat(Qt::PlainText);
    // Must be in place before exec, so that ticks, close requests and tray clicks during the box
    // see a modal loop.
    ModalScope modal(*this);
    box.exec();
    return IDOK;
}

// ------------------------------------------------------------------ painting

DeviceContext QtPlatform::OpenContext(WindowHandle window, bool forPaint) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    // The picture is chosen once, when the context opens. If the window is minimized or restored
    // later, an open context goes on drawing into the old one. A new context always starts with a
    // white brush, a black pen and the position (0, 0).
    QImage& target = record->Iconic ? record->IconSurface : record->ClientImage;
    const DeviceContext dc = nextContext_++;
    contexts_[dc] = std::make_unique<PaintContext>(window, target, forPaint, QApplication::font());
    return dc;
}

void QtPlatform::CloseContext(DeviceContext dc) {
    const auto it = contexts_.find(dc);
    if (it == contexts_.end()) return;
    const WindowHandle window = it->second->Window();
    // Ends the painter before the picture is shown or copied. The window handle was read first, as
    // the context is gone after this line.
    contexts_.erase(it);
    WindowRecord* record = Find(window);
    if (!record) return;
    if (record->Iconic) {
        SchedulePublish(window);
    } else {
        record->Widget->update();
    }
}

void QtPlatform::InvalidateRect(WindowHandle window, bool) {
    // Only sets the mark, so several calls before the next WM_PAINT lead to a single painting.
    if (WindowRecord* record = Find(window)) record->Invalid = true;
}

DeviceContext QtPlatform::BeginPaint(WindowHandle window) {
    // Cleared before the drawing starts, so an InvalidateRect made during the painting asks for
    // another one and is not lost.
    if (WindowRecord* record = Find(window)) record->Invalid = false;
    return OpenContext(window, true);
}

void QtPlatform::EndPaint(WindowHandle, DeviceContext dc) { CloseContext(dc); }

// Unlike BeginPaint, this leaves the invalid mark as it is: drawing outside WM_PAINT does not
// count as painting the window.
DeviceContext QtPlatform::GetDC(WindowHandle window) { return OpenContext(window, false); }

void QtPlatform::ReleaseDC(WindowHandle, DeviceContext dc) { CloseContext(dc); }

ClientRect QtPlatform::GetClientRect(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return {};
    if (record->Iconic) return {0, 0, IconicSide, IconicSide};
    return {0, 0, record->Client.width(), record->Client.height()};
}

GdiObject QtPlatform::GetStockObject(int stockObject) {
    // Handles are one higher than the stock numbers, so object 0 gets handle 1 and 0 can mean
    // none. SelectObject takes the one off again.
    return stockObject >= 0 && stockObject < StockObjectCount ? static_cast<GdiObject>(stockObject + 1) : 0;
}

GdiObject QtPlatform::SelectObject(DeviceContext dc, GdiObject object) {
    const auto it = contexts_.find(dc);
    // The result is 0 and not the object selected before. A program that puts the old object back
    // passes this 0, which changes nothing; it must select the object it wants by its own handle.
    if (it != contexts_.end() && object != 0) it->second->Select(static_cast<int>(object) - 1);
    return 0;
}

void QtPlatform::Rectangle(DeviceContext dc, int left, int top, int right, int bottom) {
    const auto it = contexts_.find(dc);
    if (it != contexts_.end()) it->second->Rectangle(left, top, right, bottom);
}

unsigned QtPlatform::SetTextAlign(DeviceContext dc, unsigned flags) {
    const auto it = contexts_.find(dc);
    return it != contexts_.end() ? it->second->SetTextAlign(flags) : 0;
}

void QtPlatform::MoveTo(DeviceContext dc, int x, int y) {
    const auto it = contexts_.find(dc);
    if (it != contexts_.end()) it->second->MoveTo(x, y);
}

int QtPlatform::DrawText(DeviceContext dc, const char* text, int length, const ClientRect& rect, unsigned) {
    const auto it = contexts_.find(dc);
    if (it == contexts_.end() || !text) return 0;
    // A negative length means the text runs to its closing zero. Otherwise that many bytes are
    // read, and the text needs no zero of its own.
    const std::string bytes = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    return it->second->DrawText(FromProgramText(bytes.c_str()), rect);
}

IconHandle QtPlatform::LoadIcon(InstanceHandle, const char* name) {
    if (!name || !*name) return 0;
    const auto known = iconsByName_.find(name);
    // A picture is decoded once and then found by name. Failures are not remembered, so a missing
    // icon is looked for again on each call.
    if (known != iconsByName_.end()) return known->second;
    QFile file(QString(":/icons/%1.ico").arg(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    ::IconPicture picture;
    if (!DecodeIconFile(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
                        picture))
        return 0;
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    // The pixels are stored row by row from the top: with a width of 32, the one at x = 3, y = 2
    // is number 2 * 32 + 3 = 67.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            image.setPixel(x, y, picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x]);
    icons_.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Taken after the picture was added, so the first icon has handle 1 and lies at index 0; 0
    // stays free for failure.
    const IconHandle handle = icons_.size();
    iconsByName_[name] = handle;
    return handle;
}

const QImage* QtPlatform::IconImage(IconHandle icon) const {
    return icon >= 1 && icon <= icons_.size() ? &icons_[icon - 1] : nullptr;
}

void QtPlatform::DrawIcon(DeviceContext dc, int x, int y, IconHandle icon) {
    const auto it = contexts_.find(dc);
    const QImage* image = IconImage(icon);
    if (it != contexts_.end() && image) it->second->DrawImage(x, y, *image);
}

void QtPlatform::SchedulePublish(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || record->PublishScheduled) return;
    // One paint ends in two steps (background, then picture); show the icon once both are done.
    record->PublishScheduled = true;
    // Runs on the next turn of the event loop. Contexts closed before then share this one call, so
    // a half-drawn icon with only its background is not shown.
    QTimer::singleShot(0, this, [this, window] { PublishIcon(window); });
}

// Qt keeps every icon it hands to the display in its pixmap cache, keyed by
// the icon. A new icon at every tick would fill that cache (10 MB) over half
// an hour; the same icon for the same picture keeps it at a handful of entries.
QIcon QtPlatform::IconFor(WindowRecord& record, const QImage& picture) {
    const std::size_t key = qHashBits(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    const auto known = record.Icons.find(key);
    // Different pictures can share a hash, so the pixels are compared as well. On a clash the
    // newer picture replaces the older one below.
    if (known != record.Icons.end() && known->second.Picture == picture) return known->second.Icon;
    // When full, the whole store is emptied. Icons still in use live on, since the widget and the
    // tray hold copies of their own.
    if (record.Icons.size() >= MaxKeptIcons) record.Icons.clear();
    const QIcon icon(QPixmap::fromImage(picture));
    record.Icons[key] = {picture, icon};
    return icon;
}

void QtPlatform::PublishIcon(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record) return;
    // Cleared before the comparison, so that even an unchanged picture leaves the way open for the
    // next paint to be published.
    record->PublishScheduled = false;
    // The program paints all day; the desktop hears of the picture only when it changed.
    if (record->IconSurface == record->PublishedIcon) return;
    // A copy with its own pixels, which keeps what the desktop was given while the program draws
    // the next picture.
    record->PublishedIcon = record->IconSurface.copy();
    const QIcon icon = IconFor(*record, record->PublishedIcon);
    record->Widget->setWindowIcon(icon);
    TraceFirstPaint();
    // Asking for a tray means a session-bus round trip: done once the window
    // shows its first picture, so start-up does not wait for it.
    if (!record->TrayChecked) {
        // Set whether or not a tray is found, so a desktop without one is not asked again.
        record->TrayChecked = true;
        MakeTrayIcon(*record);
    }
    if (record->Tray) {
        // The icon is set before the entry is first shown, so it does not appear blank.
        record->Tray->setIcon(icon);
        record->Tray->setToolTip(record->Widget->windowTitle());
        if (!record->Tray->isVisible()) record->Tray->show();
    }
    // The desktop shows a minimized window by its icon; the window itself is
    // not redrawn for it (without a window manager it shows the picture again
    // when it is next exposed).
}

// ------------------------------------------------------------------ the dialog

int QtPlatform::DialogBox(InstanceHandle, const DialogTemplate& dialog, WindowHandle owner,
                          DialogProcedure procedure) {
    const WindowHandle handle = nextDialog_++;
    QWidget* ownerWidget = WindowWidget(owner);
    TemplateDialog window(*this, handle, dialog, procedure, ownerWidget);
    // The dialog lives on the stack and the map holds a plain pointer, so that the procedure can
    // reach it by handle from WM_INITDIALOG on. The entry must be erased before this method
    // returns.
    dialogs_[handle] = &window;

    // Placed from the owner's client area, kept on its screen.
    QPoint origin = ownerWidget ? ownerWidget->geometry().topLeft() : QPoint(0, 0);
    origin += QPoint(DialogUnitsToPixels(dialog.X, window.BaseX(), 4), DialogUnitsToPixels(dialog.Y, window.BaseY(), 8));
    if (const QScreen* screen = ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919, a dialog 400 wide may start no further right than 1919 - 400
        // + 1 = 1520. For one wider than the screen that limit would fall below the left edge,
        // which std::clamp does not allow, so the left edge is used instead.
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - window.width() + 1)));
        origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() - window.height() + 1)));
    }
    window.move(origin);

    int result = 0;
    {
        ModalScope modal(*this);
        // Sent before the dialog is shown, so the procedure can fill in the controls. A result
        // other than zero lets the first tab stop take the focus; with zero the procedure's own
        // choice stands.
        if (procedure(handle, WM_INITDIALOG, 0, 0)) window.FocusFirstTabStop();
        // The procedure may already have called EndDialog while setting up. Running the dialog
        // then would wait for an end that has already come.
        if (!window.HasEnded()) {
            // Fires once the dialog's own event loop is running, and is dropped if the dialog has
            // gone by then.
            if (OnDialogShown) QTimer::singleShot(0, &window, [this, &window] { OnDialogShown(window); });
            window.exec();
        }
        result = window.result();
    }
    dialogs_.erase(handle);
    return result;
}

void QtPlatform::EndDialog(WindowHandle dialog, int result) {
    const auto it = dialogs_.find(dialog);
    // A handle whose dialog has already returned is ignored.
    if (it != dialogs_.end()) it->second->End(result);
}

LResult QtPlatform::SendDlgItemMessage(WindowHandle dialog, int id, unsigned message, WParam wParam,
                                       LParam lParam) {
    const auto it = dialogs_.find(dialog);
    return it == dialogs_.end() ? 0 : it->second->ItemMessage(id, message, wParam, lParam);
}

// ------------------------------------------------------------------ help

bool QtPlatform::WinHelp(WindowHandle, const char* helpFile, unsigned command, std::uintptr_t) {
    if (command == HELP_QUIT) {
        // Destroys the help window; a later HELP_INDEX makes a new one.
        help_.reset();
        return true;
    }
    if (command != HELP_INDEX || !helpFile) return false;
    // "KESTRANE.HLP" is shipped as the help text ":/help/kestrane-help.html".
    QString name = QString::fromLatin1(helpFile).toLower();
    // Cuts at the last dot: "kestrane.hlp" has it at 8, leaving "kestrane". A name without a dot
    // is kept whole. The lower case above matters because resource paths tell capitals from small
    // letters.
    name = name.left(name.lastIndexOf('.') < 0 ? name.size() : name.lastIndexOf('.'));
    if (!help_) help_ = std::make_unique<HelpViewer>();
    // False when no such text is shipped; in that case no new window is opened.
    return help_->ShowContents(QString(":/help/%1-help.html").arg(name));
}
