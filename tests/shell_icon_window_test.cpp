// The icon window: its class and creation, the system menu, the message
// table, the timer periods and the paint routine, on the recording backend.
#include <cstring>

#include "about_box.h"
#include "background_table.h"
#include "ephemeris_state.h"
#include "icon_paint.h"
#include "shell_fixture.h"

namespace {

constexpr WindowHandle Window = 1;  // the recording backend's first window

// A tick leaves its mark in CurrentIconName, so a test empties that name, sends a message and then
// looks whether the name has been filled again.
class IconWindow : public ShellFixture {
protected:
    // Forgets the last icon name, so a tick shows by naming one again.
    void ForgetIcon() {
        LastFrameShown = 0;
        std::memset(CurrentIconName, 0, sizeof CurrentIconName);
    }
    bool Ticked() const { return CurrentIconName[0] != '\0'; }
};

TEST_F(IconWindow, ClassStartsTheFrameStateAndWindowIsMadeHiddenAtItsPlace) {
    // Both start at 9 so that the 1 and 0 expected below can only come from RegisterIconClass.
    RotationFrame = 9;
    LastFrameShown = 9;
    AppInstance = 1;
    EXPECT_NE(RegisterIconClass(AppInstance), 0);
    EXPECT_EQ(RotationFrame, 1);
    EXPECT_EQ(LastFrameShown, 0);

    std::strcpy(CurrentTitle, "Mars C.M.=1.0\xB0");
    CreateIconWindow();
    EXPECT_EQ(MainWindow, Window);
    // Creating the window also logs its system-menu edits. With those filtered out the creation is
    // the last call, and its title is the one copied into CurrentTitle above.
    EXPECT_EQ(CallsBesidesMenuEdits().back(), "CreateWindow Kestrane \"Mars C.M.=1.0\xB0\" 200 325 275 80 hidden");
    const auto& window = Recorder.Windows.at(Window);
    EXPECT_EQ(window.Style, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX) << "no maximize box, no sizing border";
    EXPECT_FALSE(window.Visible);
    EXPECT_FALSE(window.Topmost);

    CreateIconWindow();
    EXPECT_EQ(Recorder.Windows.size(), 1u) << "a second call leaves the window alone";
}

TEST_F(IconWindow, AlwaysOnTopMakesTheWindowTopmostRightAfterCreation) {
    Settings.AlwaysOnTop = 1;
    AppInstance = 1;
    RegisterIconClass(AppInstance);
    CreateIconWindow();
    const auto calls = CallsBesidesMenuEdits();
    ASSERT_GE(calls.size(), 2u);
    // rbegin()[1] is the last call but one, so nothing but menu edits may stand between the
    // creation and the topmost call. The flags value 3 is SWP_NOSIZE (1) plus SWP_NOMOVE (2): the
    // window keeps its size and place.
    EXPECT_EQ(calls.rbegin()[1].rfind("CreateWindow", 0), 0u);
    EXPECT_EQ(calls.back(), "SetWindowPos 1 TOPMOST 3");
    EXPECT_TRUE(Recorder.Windows.at(Window).Topmost);
}

TEST_F(IconWindow, FailuresLeaveNoWindow) {
    Recorder.FailRegisterClass = true;
    EXPECT_EQ(RegisterIconClass(1), 0);
    Recorder.FailRegisterClass = false;
    // Registers properly this time, so that the creation below fails on its own account and not
    // for want of a class.
    RegisterIconClass(1);
    Recorder.FailCreateWindow = true;
    // With the setting on, a creation that did not stop at the failure would go on to log a
    // SetWindowPos.
    Settings.AlwaysOnTop = 1;
    CreateIconWindow();
    EXPECT_EQ(MainWindow, 0u);
    EXPECT_TRUE(Recorder.CallsStartingWith("SetWindowPos").empty());
}

TEST_F(IconWindow, SystemMenuCarriesAboutCurrentMeridianAndHelp) {
    OpenWindow();
    struct Item {
        unsigned Id;
        const char* Text;  // nullptr for a separator
    };
    // The order counts, separators included. SC_RESTORE keeps its standard id under a new label,
    // so choosing "Current Meridian" arrives as an ordinary restore command.
    const Item expected[] = {
        {100, "&About Kestrane..."},
        {0, nullptr},
        {static_cast<unsigned>(SC_RESTORE), "C&urrent Meridian"},
        {0, nullptr},
        {101, "&Help"},
        {0, nullptr},
        {static_cast<unsigned>(SC_MOVE), "&Move"},
        {static_cast<unsigned>(SC_MINIMIZE), "Mi&nimize"},
        {0, nullptr},
        {static_cast<unsigned>(SC_CLOSE), "&Close"},
    };
    const auto& items = Recorder.Windows.at(Window).Menu.Items();
    // Has to end the test on a mismatch, since the loop indexes expected by the menu's own count.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].IsSeparator(), expected[i].Text == nullptr);
        if (!expected[i].Text) continue;
        EXPECT_EQ(items[i].Id, expected[i].Id);
        EXPECT_EQ(items[i].Text, expected[i].Text);
    }
}

// One message and its effects: whether a tick follows, whether a repaint is left pending, and the
// exact backend calls. An empty Calls demands that nothing at all is logged.
struct MessageCase {
    const char* Name;
    unsigned Id;
    WParam wParam;
    bool StartMinimized;
    bool Ticks;
    bool Repaints;
    std::vector<std::string> Calls;
};

void PrintTo(const MessageCase& row, std::ostream* out) { *out << row.Name; }

class MessageTable : public IconWindow, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTable, DoesWhatItsRowSays) {
    const MessageCase& row = GetParam();
    OpenWindow();
    if (row.StartMinimized) {
        // Minimizing sends a WM_SIZE of its own, which restarts the timer and asks for a repaint.
        // The log, the icon name and RepaintPending are therefore cleared after it, just before
        // the message under test.
        Recorder.ShowWindow(MainWindow, SW_MINIMIZE);
        Recorder.Calls.clear();
    }
    ForgetIcon();
    RepaintPending = 0;

    EXPECT_EQ(Recorder.SendMessage(MainWindow, row.Id, row.wParam, 0), 0);
    EXPECT_EQ(Ticked(), row.Ticks);
    // A tick asks for a repaint by itself, so a ticking row expects one whatever its Repaints
    // says.
    EXPECT_EQ(RepaintPending != 0, row.Repaints || row.Ticks);
    EXPECT_EQ(Recorder.Calls, row.Calls);
}

// The log shows system commands by number: 61728 is SC_RESTORE (0xF120), 61472 SC_MINIMIZE
// (0xF020), 61536 SC_CLOSE (0xF060). Restoring and minimizing go to DefWindowProc; the ShowWindow
// that follows (9 restores, 6 minimizes) brings a WM_SIZE, which stops the timer and starts it
// with the period of the new state. Maximizing only stops it. The timer id is not looked at, so id
// 7 ticks too. The Paint row draws two empty texts, since no tick has run.
INSTANTIATE_TEST_SUITE_P(
    IconWindowProc, MessageTable,
    testing::Values(
        MessageCase{"Move", WM_MOVE, 0, false, false, true, {}},
        MessageCase{"SizeRestored", WM_SIZE, SIZE_RESTORED, false, false, true, {"KillTimer 1 0", "SetTimer 1 0 5000"}},
        MessageCase{"SizeMinimized", WM_SIZE, SIZE_MINIMIZED, false, false, true, {"KillTimer 1 0", "SetTimer 1 0 60000"}},
        MessageCase{"SizeMaximizedStopsTheTimer", WM_SIZE, SIZE_MAXIMIZED, false, false, true, {"KillTimer 1 0"}},
        MessageCase{"Activate", WM_ACTIVATE, WA_ACTIVE, false, true, true, {}},
        MessageCase{"Deactivate", WM_ACTIVATE, WA_INACTIVE, false, true, true, {}},
        MessageCase{"Timer", WM_TIMER, 0, false, true, true, {}},
        MessageCase{"TimerOfAnotherId", WM_TIMER, 7, false, true, true, {}},
        MessageCase{"TimeChange", WM_TIMECHANGE, 0, false, true, true, {}},
        MessageCase{"Help", WM_SYSCOMMAND, 101, false, false, false,
                    {"WinHelp KESTRANE.HLP HELP_INDEX", "DefWindowProc WM_SYSCOMMAND 101"}},
        MessageCase{"CurrentMeridianRestores", WM_SYSCOMMAND, SC_RESTORE, true, false, true,
                    {"DefWindowProc WM_SYSCOMMAND 61728", "ShowWindow 1 9", "KillTimer 1 0", "SetTimer 1 0 5000"}},
        MessageCase{"Minimize", WM_SYSCOMMAND, SC_MINIMIZE, false, false, true,
                    {"DefWindowProc WM_SYSCOMMAND 61472", "ShowWindow 1 6", "KillTimer 1 0", "SetTimer 1 0 60000"}},
        MessageCase{"CloseEndsTheProgram", WM_SYSCOMMAND, SC_CLOSE, false, false, false,
                    {"DefWindowProc WM_SYSCOMMAND 61536", "DestroyWindow 1", "KillTimer 1 0",
                     "WinHelp KESTRANE.HLP HELP_QUIT", "PostQuitMessage 0"}},
        MessageCase{"Paint", WM_PAINT, 0, false, false, false,
                    {"BeginPaint 1", "DefWindowProc WM_ICONERASEBKGND", "SelectObject WHITE_BRUSH",
                     "SelectObject NULL_PEN", "Rectangle 0 0 273 59", "SelectObject BLACK_PEN", "SetTextAlign 1",
                     "MoveTo 1 1", "DrawText 0 ", "MoveTo 1 20", "DrawText 0 ", "EndPaint"}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.Name); });

TEST_F(IconWindow, AboutOpensTheDialogOwnedByTheWindowAndIsNotPassedOn) {
    OpenWindow();
    bool ownedByWindow = false;
    // The script runs while the modal dialog is open, inside the SendMessage below, so the locals
    // it captures are still alive. Enter ends the dialog and lets SendMessage return.
    Recorder.DialogScripts.push_back([&](RecordedDialog& dialog) {
        ownedByWindow = dialog.Owner() == MainWindow;
        dialog.PressEnter();
    });
    EXPECT_EQ(Recorder.SendMessage(MainWindow, WM_SYSCOMMAND, 100, 0), 0);
    EXPECT_TRUE(ownedByWindow);
    EXPECT_EQ(Recorder.Calls.front(), "DialogBox AboutBox 1");
    EXPECT_EQ(Recorder.Calls.back(), "DialogBox returned 0") << "the call returns once the dialog has ended";
    EXPECT_TRUE(Recorder.CallsStartingWith("DefWindowProc").empty());
}

TEST_F(IconWindow, TimerPeriodsComeFromTheIntervalsClampedToOneToSixtyFiveSeconds) {
    OpenWindow();
    const struct {
        int Seconds;
        unsigned Milliseconds;
    } cases[] = {{-5, 1000}, {0, 1000}, {1, 1000}, {5, 5000}, {60, 60000}, {65, 65000}, {66, 65000}, {32767, 65000}};
    // The interval is read again at each WM_SIZE, so sending one is enough to put a new value to
    // work. 66 is cut to 65 and gives 65000; -5 and 0 are raised to 1 and give 1000. 32767 is the
    // largest value the 16-bit setting holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Seconds);
        Settings.RestoredUpdateInterval = static_cast<std::int16_t>(c.Seconds);
        Recorder.SendMessage(MainWindow, WM_SIZE, SIZE_RESTORED, 0);
        EXPECT_EQ(Recorder.TimerPeriod(MainWindow, 0), c.Milliseconds);
        Settings.IconicUpdateInterval = static_cast<std::int16_t>(c.Seconds);
        Recorder.SendMessage(MainWindow, WM_SIZE, SIZE_MINIMIZED, 0);
        EXPECT_EQ(Recorder.TimerPeriod(MainWindow, 0), c.Milliseconds);
    }
}

TEST_F(IconWindow, ClockChangeRefreshesZoneAndDateBeforeTheTick) {
    OpenWindow();
    SetTemplate("~Y ~C");
    Settings.TimeZoneSelection = 0;  // Greenwich, no daylight saving
    Settings.DaylightSavingsTime = 0;
    Settings.DST_RB_Manual = 1;
    Settings.DST_RB_US = 0;
    // Puts the old zone (offset 0) and the old date in place, so that a message that refreshed
    // neither would leave them showing.
    ApplyTimeZone();
    FillCalendarFields();
    SetWallClock(2001, 7, 4, 22, 30, 0);
    Settings.TimeZoneSelection = 8;  // the user's zone, read when the clock changes

    Recorder.SendMessage(MainWindow, WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(UtOffsetHours, 8.0);
    ASSERT_FALSE(Recorder.Captions.empty());
    EXPECT_EQ(Recorder.Captions.back().Text.substr(0, 5), "2001 ") << "the date fields were filled first";
    // The wall clock has stood still, so one more tick at offset 8 must give exactly the same
    // meridian. Had the message ticked before applying the zone, the two values would lie eight
    // hours of rotation apart.
    const double meridian = EphemerisState.CentralMeridian;
    UpdateTick();
    EXPECT_EQ(EphemerisState.CentralMeridian, meridian) << "the tick used the new zone offset";
}

// ---------------------------------------------------------------- painting

TEST_F(IconWindow, RestoredPaintDrawsBothLinesBlackOnWhite) {
    OpenWindow();
    UtOffsetHours = 0.0;
    UpdateTick();
    Recorder.Calls.clear();
    IconicState = 0;
    PaintIconWindow(MainWindow);
    const std::vector<std::string> expected = {
        "BeginPaint 1",
        "DefWindowProc WM_ICONERASEBKGND",
        "SelectObject WHITE_BRUSH",
        "SelectObject NULL_PEN",
        "Rectangle 0 0 273 59",
        "SelectObject BLACK_PEN",
        "SetTextAlign 1",
        "MoveTo 1 1",
        "DrawText 0 Sat Jan 01 12:00:00 2000\n",
        "MoveTo 1 20",
        "DrawText 0 Current Meridian....: 69.796594\xB0\r\n",
        "EndPaint",
    };
    EXPECT_EQ(Recorder.Calls, expected);
}

TEST_F(IconWindow, MinimizedPaintDrawsTheBackgroundRowThenTheFramePicture) {
    OpenWindow();
    Recorder.ShowWindow(MainWindow, SW_MINIMIZE);
    // Selections 9 and -1 try both sides of the range: they paint as row 0 does.
    const struct {
        int Row;
        const char* Brush;
        const char* Pen;
    } rows[] = {{0, "BLACK_BRUSH", "BLACK_PEN"},  {1, "NULL_BRUSH", "NULL_PEN"}, {2, "WHITE_BRUSH", "WHITE_PEN"},
                {3, "DKGRAY_BRUSH", "BLACK_PEN"}, {4, "GRAY_BRUSH", "BLACK_PEN"}, {5, "LTGRAY_BRUSH", "BLACK_PEN"},
                {9, "BLACK_BRUSH", "BLACK_PEN"},  {-1, "BLACK_BRUSH", "BLACK_PEN"}};
    std::strcpy(CurrentIconName, "MARS07");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Row);
        Settings.BackgroundSelection = row.Row;
        Recorder.Calls.clear();
        PaintIconWindow(MainWindow);
        // The picture is drawn on a second context, from GetDC, after EndPaint has closed the
        // first.
        const std::vector<std::string> expected = {
            "BeginPaint 1", "DefWindowProc WM_ICONERASEBKGND", std::string("SelectObject ") + row.Brush,
            std::string("SelectObject ") + row.Pen, "Rectangle 0 0 36 36", "EndPaint", "GetDC 1",
            "DrawIcon 2 2 MARS07", "ReleaseDC"};
        EXPECT_EQ(Recorder.Calls, expected);
    }
}

TEST_F(IconWindow, AnyOtherSizeTypePaintsWithTheContextDefaultsOnly) {
    OpenWindow();
    // 2 is SIZE_MAXIMIZED, neither restored (0) nor minimized (1): no brush, pen or text is
    // chosen, yet the rectangle has the restored size.
    IconicState = 2;
    PaintIconWindow(MainWindow);
    const std::vector<std::string> expected = {"BeginPaint 1", "DefWindowProc WM_ICONERASEBKGND",
                                               "Rectangle 0 0 273 59", "EndPaint"};
    EXPECT_EQ(Recorder.Calls, expected);
}

}  // namespace
