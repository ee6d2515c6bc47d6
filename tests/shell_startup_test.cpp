// Start-up and the message loop: one copy only, the failures and their boxes,
// the window shown minimized with its timer, and the repaint that comes
// before the next message is dispatched.
#include "shell_fixture.h"
#include "win_main.h"

namespace {

constexpr WindowHandle Window = 1;

class Startup : public ShellFixture {
protected:
    // The base SetUp has to run first: it sets IniPath, and it loads the settings while the file
    // does not exist yet, so the file written here is first read by WinMain.
    void SetUp() override {
        ShellFixture::SetUp();
        // A settings file of this version: no notice, no dialog.
        WriteFile(IniPath, "[Kestrane]\nVersionMajor=2\nVersionMinor=6\n");
    }

    // Queues a message for WinMain's loop. Call it before WinMain, which returns once the script
    // runs out or a quit message comes.
    void Post(unsigned message, WParam wParam = 0) { Recorder.Script.push_back({0, message, wParam, 0}); }

    // The calls of one kind, in order, with what the loop took and gave out.
    std::vector<std::string> LoopAndPaint() const {
        std::vector<std::string> lines;
        for (const auto& call : Recorder.Calls)
            if (call.rfind("Get ", 0) == 0 || call.rfind("Dispatch ", 0) == 0 || call.rfind("BeginPaint", 0) == 0 ||
                call.rfind("DrawIcon", 0) == 0 || call.rfind("DialogBox", 0) == 0)
                lines.push_back(call);
        return lines;
    }
};

TEST_F(Startup, FailuresBeepShowTheirBoxAndEndWithZero) {
    struct Failure {
        const char* Name;
        bool PreviousInstance, FailClass, FailWindow, FailTimer;
        WindowHandle Owner;
        const char* Text;
        const char* Caption;
    };
    const Failure failures[] = {
        {"another copy", true, false, false, false, 0, "Already loaded", "Kestrane"},
        {"class", false, true, false, false, 0, "Class registration failed", "Kestrane: Error"},
        {"window", false, false, true, false, 0, "Couldn't create window", "Kestrane: Error"},
        {"timer", false, false, false, true, Window, "No More Timers Available", "Kestrane: Nuts!"},
    };
    // Each round gets a fresh recorder and no main window: CreateIconWindow does nothing while
    // MainWindow is set, so a handle left over would hide the failure under test.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.Name);
        RecordingPlatform recorder;
        InstallPlatform(&recorder);
        MainWindow = 0;
        recorder.FailRegisterClass = f.FailClass;
        recorder.FailCreateWindow = f.FailWindow;
        recorder.FailSetTimer = f.FailTimer;

        EXPECT_EQ(WinMain(1, f.PreviousInstance ? 1 : 0, "", SW_SHOWNORMAL), 0);
        EXPECT_EQ(recorder.Beeps, std::vector<unsigned>{MB_ICONEXCLAMATION});
        ASSERT_EQ(recorder.Boxes.size(), 1u);
        EXPECT_EQ(recorder.Boxes[0].Text, f.Text);
        EXPECT_EQ(recorder.Boxes[0].Caption, f.Caption);
        EXPECT_EQ(recorder.Boxes[0].Type, MB_OK);
        // Of the four failures only the timer's comes after the window exists, so only its box has
        // an owner.
        EXPECT_EQ(recorder.Boxes[0].Owner, f.Owner);
        EXPECT_EQ(recorder.Calls.back(), std::string("MessageBox ") + f.Caption) << "nothing follows the box";
        EXPECT_TRUE(recorder.CallsStartingWith("ShowWindow").empty());
        if (f.PreviousInstance) {
            EXPECT_EQ(recorder.Calls.size(), 2u) << "nothing but the beep and the box: the running copy is left alone";
        }
    }
    // The last round's recorder is gone with its scope, so the fixture's own has to be installed
    // again before anything else calls the platform.
    InstallPlatform(&Recorder);
}

TEST_F(Startup, ComesUpMinimizedWithTheIconicTimer) {
    Settings.Radio1 = 0;  // stale: start-up loads the file itself
    EXPECT_EQ(WinMain(1, 0, "", SW_SHOWNORMAL), 0);
    // The timer is started twice: once before the window is shown, then again through the WM_SIZE
    // that minimizing (ShowWindow 6) sends, which stops it first.
    const std::vector<std::string> start = {"RegisterClass Kestrane", "CreateWindow", "SetTimer 1 0 60000",
                                            "ShowWindow 1 6", "KillTimer 1 0", "SetTimer 1 0 60000"};
    // The CreateWindow entry is cut before its class name, which drops title and placement. In the
    // other entries find gives npos, and substr keeps them whole.
    std::vector<std::string> calls;
    for (const auto& call : Recorder.Calls)
        for (const char* kind : {"RegisterClass", "CreateWindow", "SetTimer", "ShowWindow", "KillTimer", "SetWindowPos"})
            if (call.rfind(kind, 0) == 0) calls.push_back(call.substr(0, call.find(" Kestrane \"")));
    EXPECT_EQ(calls, start);
    EXPECT_TRUE(Recorder.Windows.at(Window).Iconic);
    EXPECT_EQ(IconicState, 1);
    EXPECT_EQ(Recorder.Windows.size(), 1u);
}

TEST_F(Startup, AlwaysOnTopIsSetBeforeTheWindowIsFirstShown) {
    WriteFile(IniPath, "[Kestrane]\nAlwaysOnTop=1\n");
    WinMain(1, 0, "", SW_SHOWNORMAL);
    const auto calls = CallsBesidesMenuEdits();
    const auto created = std::find_if(calls.begin(), calls.end(),
                                      [](const std::string& call) { return call.rfind("CreateWindow", 0) == 0; });
    // Guards the use of created[1] below. That entry directly follows the creation, so the one
    // ShowWindow can only come after it.
    ASSERT_TRUE(created != calls.end() && created + 1 != calls.end());
    EXPECT_EQ(created[1], "SetWindowPos 1 TOPMOST 3");
    EXPECT_EQ(Recorder.CallsStartingWith("ShowWindow").size(), 1u);
}

TEST_F(Startup, FirstRunWindowIsTheOnlyWindow) {
    // Without the file that SetUp wrote this is a first run, which opens one dialog but no further
    // window.
    std::remove(IniPath.c_str());
    WinMain(1, 0, "", SW_SHOWNORMAL);
    EXPECT_EQ(Recorder.CallsStartingWith("CreateWindow").size(), 1u);
    EXPECT_EQ(Recorder.DialogsRun(), 1);
    EXPECT_EQ(Recorder.TimerPeriod(Window, 0), 60000u);
}

TEST_F(Startup, RepaintComesBeforeTheNextMessageIsDispatched) {
    // Animated: each tick shows the next frame, so each paint tells which tick it shows.
    WriteFile(IniPath, "[Kestrane]\nRadio1=0\nRadio2=1\n");
    Post(WM_TIMER);
    Post(WM_NULL);
    Post(WM_NULL);
    EXPECT_EQ(WinMain(1, 0, "", SW_SHOWNORMAL), 0);
    // Start-up leaves MARS02 to be painted, which happens after WM_TIMER is taken but before it is
    // dispatched. The dispatch ticks to MARS03, painted in the same way once the first WM_NULL is
    // taken. That message changes nothing, so the second WM_NULL is dispatched without a paint.
    const std::vector<std::string> expected = {
        "Get WM_TIMER",      "BeginPaint 1",  "DrawIcon 2 2 MARS02", "Dispatch WM_TIMER 0",
        "Get WM_NULL",       "BeginPaint 1",  "DrawIcon 2 2 MARS03", "Dispatch WM_NULL 0",
        "Get WM_NULL",       "Dispatch WM_NULL 0",   "Get (script ended)"};
    EXPECT_EQ(LoopAndPaint(), expected) << "a message that changes nothing brings no paint";
}

TEST_F(Startup, TicksGoOnDuringTheDialogButThePictureWaitsForItsEnd) {
    WriteFile(IniPath, "[Kestrane]\nRadio1=0\nRadio2=1\nIconTitle=~C\n");
    Post(WM_SYSCOMMAND, 100);
    Post(WM_NULL);
    std::size_t captionsBefore = 0;
    Recorder.DialogScripts.push_back([&](RecordedDialog& dialog) {
        captionsBefore = Recorder.Captions.size();
        for (int tick = 0; tick < 2; ++tick) {
            AdvanceWallClock(600);
            // Dispatched straight through the backend, as a dialog's own message loop would do, so
            // the paint step in WinMain's loop is passed by.
            Recorder.DispatchMessage({dialog.Owner(), WM_TIMER, 0, 0});
        }
        EXPECT_EQ(Recorder.Captions.size(), captionsBefore + 2) << "the caption follows every tick";
        dialog.PressEnter();
    });
    WinMain(1, 0, "", SW_SHOWNORMAL);
    // Frames 3 and 4 are not drawn: the paint waits for the next message WinMain takes, and by
    // then the picture is at MARS05.
    const std::vector<std::string> expected = {
        "Get WM_SYSCOMMAND",   "BeginPaint 1",     "DrawIcon 2 2 MARS02", "Dispatch WM_SYSCOMMAND 100",
        "DialogBox AboutBox 1", "Dispatch WM_TIMER 0", "Dispatch WM_TIMER 0", "DialogBox returned 0",
        "Get WM_NULL",          "BeginPaint 1",     "DrawIcon 2 2 MARS05", "Dispatch WM_NULL 0",
        "Get (script ended)"};
    EXPECT_EQ(LoopAndPaint(), expected);
}

TEST_F(Startup, CloseEndsTheLoopWithExitCodeZero) {
    Post(WM_SYSCOMMAND, SC_CLOSE);
    // Queued to show that the quit message goes ahead of it: the loop takes WM_QUIT and leaves
    // this one undispatched.
    Post(WM_TIMER);
    EXPECT_EQ(WinMain(1, 0, "", SW_SHOWNORMAL), 0);
    EXPECT_EQ(Recorder.Calls.back(), "Get WM_QUIT");
    EXPECT_TRUE(Recorder.CallsStartingWith("Dispatch WM_TIMER").empty());
    EXPECT_FALSE(Recorder.HelpOpen);
}

}  // namespace
