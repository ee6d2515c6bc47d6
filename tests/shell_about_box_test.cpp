// The settings dialog: its template, how it fills its controls from the
// settings, and what "Clear Skies" stores, saves and applies.
#include <cstring>

#include "about_box.h"
#include "about_box_template.h"
#include "background_table.h"
#include "shell_fixture.h"
#include "time_zone.h"

namespace {

using Script = std::function<void(RecordedDialog&)>;

// Runs the dialog procedure against a recorder that stands in for the window system. A test hands
// Run a script that acts as the user, then checks Settings, the saved file and the recorded calls
// once the dialog is over.
class AboutBox : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Run passes MainWindow as the dialog's owner, so the window has to exist before a test
        // starts.
        OpenWindow();
    }

    // Opens the dialog as the About command does and lets the script act in it.
    void Run(Script script) {
        // The script must be queued before the call below, which plays the whole dialog before it
        // returns. That is also why scripts may capture a test's local variables by reference.
        Recorder.DialogScripts.push_back(std::move(script));
        RunAboutBox(MainWindow);
    }

    // The marks come back in the order of the ids given, so expected lists must be written in that
    // same order.
    static std::vector<int> Marks(RecordedDialog& dialog, std::initializer_list<int> ids) {
        std::vector<int> marks;
        for (int id : ids) marks.push_back(dialog.Find(id).Check);
        return marks;
    }
};

TEST(AboutBoxTemplate, TabOrderAndRadioGroupsFollowTheTemplate) {
    const DialogTemplate& dialog = AboutBoxTemplate;
    EXPECT_STREQ(dialog.Name, "AboutBox");
    EXPECT_EQ(dialog.Style, WS_POPUP | WS_DLGFRAME) << "no title bar, no system menu";
    EXPECT_EQ(dialog.Width, 273);
    EXPECT_EQ(dialog.Height, 213);

    std::vector<int> tabStops;
    for (int i = 0; i < dialog.ControlCount; ++i)
        if (dialog.Controls[i].Style & WS_TABSTOP) tabStops.push_back(dialog.Controls[i].Id);
    // A radio group has one tab stop, here 150, 115 and 120, and the arrow keys move within it.
    // The stop need not be the group's first button: 153 comes before 150. Order matters too, with
    // 130 ahead of 120.
    EXPECT_EQ(tabStops, (std::vector<int>{113, 111, 112, 150, 115, 119, 130, 120, 1}));

    const std::vector<int> groups = ControlGroups(dialog);
    std::map<int, int> groupOf;
    // ControlGroups answers by position in the template, so the numbers are filed under control
    // ids before they are compared.
    for (int i = 0; i < dialog.ControlCount; ++i) groupOf[dialog.Controls[i].Id] = groups[static_cast<std::size_t>(i)];
    for (auto radios : {std::vector<int>{153, 150, 151, 152}, {115, 116, 117, 118}, {120, 121}}) {
        for (int id : radios) EXPECT_EQ(groupOf[id], groupOf[radios.front()]) << id;
    }
    EXPECT_NE(groupOf[153], groupOf[115]);
    EXPECT_NE(groupOf[115], groupOf[120]);
    EXPECT_NE(groupOf[152], groupOf[115]) << "the daylight-saving group ends before the interval buttons";
}

TEST_F(AboutBox, OpensWithTheStoredSettings) {
    struct Case {
        const char* Name;
        // Changes a fresh copy of the loaded settings before the dialog opens, so a case lists
        // just what differs from them.
        void (*Store)(SettingsRecord&);
        const char* Title;
        int Zone;
        std::vector<int> Marks;  // 112, 153, 150, 151, 152, 115..118, 120, 121, 130
        int Background;
    };
    const Case cases[] = {
        {"defaults loaded", [](SettingsRecord&) {}, "Mars C.M.=~C", 5, {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 0},
        {"every choice changed",
         [](SettingsRecord& s) {
             std::strcpy(s.IconTitle, "~W ~C");
             // The list selection is found from the label text and not from TimeZoneSelection,
             // which this case leaves alone and still expects row 13.
             std::strcpy(s.ZoneLabel, "  1:00 CET Central European Time");
             s.DaylightSavingsTime = 0;
             // The record does not keep the buttons exclusive by itself. Manual mode is on in the
             // loaded settings, so it must be cleared here or two buttons would show as on.
             s.DST_RB_Manual = 0;
             s.DST_RB_UK = 1;
             s.Radio1 = 0;
             s.Radio3 = 1;
             s.RBNormal = 0;
             s.RBReverse = 1;
             std::strcpy(s.BackgroundName, "Light Gray");
             s.AlwaysOnTop = 1;
         },
         "~W ~C", 13, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}, 5},
        {"entries found by the start of their text, in any case",
         [](SettingsRecord& s) {
             // The lower-case "aet" still finds row 22, and "dark" finds "Dark Gray" in row 3.
             std::strcpy(s.ZoneLabel, " 10:00 aet");
             std::strcpy(s.BackgroundName, "dark");
         },
         "Mars C.M.=~C", 22, {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 3},
        {"labels matching no entry select nothing; a group all off shows none on",
         [](SettingsRecord& s) {
             // A label that matches nothing gives a selection of -1, not the first row.
             std::strcpy(s.ZoneLabel, "Mars Standard Time");
             std::strcpy(s.BackgroundName, "Plaid");
             s.Radio1 = 0;
         },
         "Mars C.M.=~C", -1, {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, -1},
    };
    // Pressing Enter at the end of each case writes the controls back into Settings, so every case
    // starts again from this copy.
    const SettingsRecord loaded = Settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings = loaded;
        c.Store(Settings);
        Run([&](RecordedDialog& dialog) {
            EXPECT_EQ(dialog.Find(IdTitleField).Text, c.Title);
            const auto& zones = dialog.Find(IdZoneList).Entries;
            // A failed ASSERT returns from the lambda alone. It keeps the loop below from indexing
            // past a short list, and the outer loop goes on to the next case.
            ASSERT_EQ(zones.size(), static_cast<std::size_t>(ZoneCount));
            for (int row = 0; row < ZoneCount; ++row) EXPECT_EQ(zones[static_cast<std::size_t>(row)], ZoneTable[row].Label);
            const auto& backgrounds = dialog.Find(IdBackgroundList).Entries;
            ASSERT_EQ(backgrounds.size(), static_cast<std::size_t>(BackgroundCount));
            for (int row = 0; row < BackgroundCount; ++row)
                EXPECT_EQ(backgrounds[static_cast<std::size_t>(row)], BackgroundTable[row].Name);
            EXPECT_EQ(dialog.Find(IdZoneList).Selection, c.Zone);
            EXPECT_EQ(dialog.Find(IdBackgroundList).Selection, c.Background);
            EXPECT_EQ(Marks(dialog, {112, 153, 150, 151, 152, 115, 116, 117, 118, 120, 121, 130}), c.Marks);
            dialog.PressEnter();
        });
    }
}

// The procedure is called directly here. FALSE leaves a message to the dialog manager's own
// handling, so a wrong TRUE would suppress that handling. The order matters: the ignored messages
// come first, while the dialog is still open, and IDOK ends it.
TEST_F(AboutBox, AnswersTrueOnlyForInitAndClearSkies) {
    Run([](RecordedDialog& dialog) {
        for (unsigned message : {WM_TIMER, WM_PAINT, WM_CLOSE, WM_SYSCOMMAND})
            EXPECT_EQ(AboutBoxProc(dialog.Handle(), message, 0, 0), FALSE_RESULT) << message;
        // IDCANCEL is what Escape sends, and it is ignored like the clicks on ordinary controls.
        for (int command : {IDCANCEL, IdRealTime, IdAlwaysOnTop, IdTitleField})
            EXPECT_EQ(AboutBoxProc(dialog.Handle(), WM_COMMAND, static_cast<WParam>(command), 0), FALSE_RESULT)
                << command;
        EXPECT_FALSE(dialog.Ended());
        EXPECT_EQ(AboutBoxProc(dialog.Handle(), WM_COMMAND, IDOK, 0), TRUE_RESULT);
        EXPECT_TRUE(dialog.Ended());
    });
}

TEST_F(AboutBox, EscapeDoesNothingAndTheDialogStaysOpen) {
    const SettingsRecord before = Settings;
    // Typing and clicking change the controls alone; nothing reaches Settings until the OK command
    // arrives.
    Run([](RecordedDialog& dialog) {
        dialog.Type(IdTitleField, "Changed");
        dialog.Click(IdReverseRotation);
        dialog.PressEscape();
        EXPECT_FALSE(dialog.Ended());
    });
    EXPECT_EQ(Recorder.Calls.back(), "DialogBox left open");
    EXPECT_STREQ(Settings.IconTitle, before.IconTitle);
    EXPECT_EQ(Settings.RBNormal, before.RBNormal);
    EXPECT_FALSE(SettingsFileExists());
    // Applying the settings restarts the timer, so an empty list shows that nothing was applied.
    EXPECT_TRUE(Recorder.CallsStartingWith("SetTimer").empty());
}

TEST_F(AboutBox, RadioButtonsOfAGroupSwitchOneAnotherOff) {
    Run([](RecordedDialog& dialog) {
        dialog.Click(IdEvery10s);
        EXPECT_EQ(Marks(dialog, {115, 116, 117, 118}), (std::vector<int>{0, 0, 0, 1}));
        dialog.Click(IdDstEurope);
        EXPECT_EQ(Marks(dialog, {153, 150, 151, 152}), (std::vector<int>{0, 0, 0, 1}));
        // The interval buttons keep their marks after a click in the daylight-saving group, and
        // the rotation buttons were never touched.
        EXPECT_EQ(Marks(dialog, {115, 116, 117, 118, 120, 121}), (std::vector<int>{0, 0, 0, 1, 1, 0}));
        dialog.PressEnter();
    });
}

TEST_F(AboutBox, ClearSkiesStoresSavesAndAppliesEverySetting) {
    // Calls made while the window opened are dropped, so that the sequence checked below belongs
    // to this dialog.
    Recorder.Calls.clear();
    Run([](RecordedDialog& dialog) {
        dialog.Type(IdTitleField, "Mars ~C ~D");
        dialog.Choose(IdZoneList, 0);
        // The box opens checked, so one click turns daylight saving off.
        dialog.Click(IdDaylightCheck);
        dialog.Click(IdDstUK);
        dialog.Click(IdEvery5s);
        dialog.Choose(IdBackgroundList, 3);
        dialog.Click(IdAlwaysOnTop);
        dialog.Click(IdReverseRotation);
        dialog.PressEnter();
    });
    EXPECT_STREQ(Settings.IconTitle, "Mars ~C ~D");
    EXPECT_EQ(Settings.TimeZoneSelection, 0);
    EXPECT_STREQ(Settings.ZoneLabel, ZoneTable[0].Label);
    EXPECT_EQ(Settings.BackgroundSelection, 3);
    EXPECT_STREQ(Settings.BackgroundName, "Dark Gray");
    EXPECT_EQ(Settings.Radio3, 1);
    EXPECT_EQ(Settings.Radio1, 0);
    // Radio3 stands for 5 seconds, which appears again below as a timer period of 5000
    // milliseconds.
    EXPECT_EQ(Settings.IconicUpdateInterval, 5);
    EXPECT_EQ(Settings.RBNormal, 0);
    EXPECT_EQ(Settings.RBReverse, 1);
    EXPECT_EQ(Settings.AlwaysOnTop, 1);
    // With daylight saving still on, an hour would be taken off and this would be -1.
    EXPECT_EQ(UtOffsetHours, 0.0) << "Greenwich, daylight saving now off";

    const std::string file = ReadFile(IniPath);
    for (const char* line : {"IconTitle=Mars ~C ~D", "TimeZoneSelection=0", "DaylightSavingsTime=0", "DST_RB_UK=1",
                             "DST_RB_Manual=0", "Radio3=1", "RBReverse=1", "BackgroundSelection=3", "AlwaysOnTop=1",
                             "VersionMajor=2", "VersionMinor=6"})
        EXPECT_NE(file.find(line), std::string::npos) << line;

    // Ended first, then saved and applied in this order, then one update.
    const std::vector<std::string> applied = {"EndDialog 0", "KillTimer 1 0", "SetTimer 1 0 5000",
                                              "SetWindowPos 1 TOPMOST 3", "DialogBox returned 0"};
    // The 3 after TOPMOST is SWP_NOSIZE (1) plus SWP_NOMOVE (2), so the window changes its place
    // in the stack without moving.
    EXPECT_EQ(CallsFrom("EndDialog"), applied);
    EXPECT_EQ(RepaintPending, 1);
    ASSERT_FALSE(Recorder.Captions.empty());
    // Just the start is compared, because the codes after "Mars " are replaced by text that
    // depends on the time.
    EXPECT_EQ(Recorder.Captions.back().Text.rfind("Mars ", 0), 0u) << "the new title is the caption at once";
    EXPECT_TRUE(Recorder.Boxes.empty());
}

TEST_F(AboutBox, TitleIsCutToFiftyNineCharactersAndNeverLeftEmpty) {
    const std::string longTitle(70, 'x');
    const struct {
        std::string Typed;
        // An empty field stores the default title, and 70 characters are cut to 59.
        std::string Stored;
    } cases[] = {{"", "Mars C.M.=~C"}, {longTitle, longTitle.substr(0, 59)}, {"Plain", "Plain"}};
    for (const auto& c : cases) {
        Run([&](RecordedDialog& dialog) {
            dialog.Type(IdTitleField, c.Typed);
            dialog.PressEnter();
        });
        EXPECT_EQ(std::string(Settings.IconTitle), c.Stored);
    }
    // This relies on "Plain" being the last case, since each run replaces the caption.
    EXPECT_STREQ(CurrentTitle, "Plain") << "a title without codes is the caption as it stands";
}

TEST_F(AboutBox, AlwaysOnTopOffLeavesTheTopmostBandAtOnce) {
    // Both the record and the window are set to topmost by hand. The check box then opens checked,
    // one click clears it, and there is a real state to leave.
    Settings.AlwaysOnTop = 1;
    Recorder.SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Run([](RecordedDialog& dialog) {
        dialog.Click(IdAlwaysOnTop);
        dialog.PressEnter();
    });
    EXPECT_FALSE(Recorder.Windows.at(MainWindow).Topmost);
    EXPECT_TRUE(Logged("SetWindowPos 1 NOTOPMOST 3"));
}

TEST_F(AboutBox, ClosingWhileRestoredArmsTheIconicPeriod) {
    // The size message arms the restored period, 5 seconds by default. Closing the dialog then
    // arms the iconic one, 60 seconds for Radio1, although the window is still restored.
    Recorder.SendMessage(MainWindow, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(Recorder.TimerPeriod(MainWindow, 0), 5000u);
    Run([](RecordedDialog& dialog) { dialog.PressEnter(); });
    EXPECT_EQ(Recorder.TimerPeriod(MainWindow, 0), 60000u) << "until the next size message";
}

TEST_F(AboutBox, ListWithoutSelectionKeepsTheStoredRow) {
    // The labels match no entry, so both lists open with a selection of -1. Closing must not store
    // that: the rows 8 and 4 and the zone label stay as they were.
    Settings.TimeZoneSelection = 8;
    std::strcpy(Settings.ZoneLabel, "nothing like it");
    Settings.BackgroundSelection = 4;
    std::strcpy(Settings.BackgroundName, "nothing");
    Run([](RecordedDialog& dialog) { dialog.PressEnter(); });
    EXPECT_EQ(Settings.TimeZoneSelection, 8);
    EXPECT_STREQ(Settings.ZoneLabel, "nothing like it");
    EXPECT_EQ(Settings.BackgroundSelection, 4);
    EXPECT_NE(ReadFile(IniPath).find("BackgroundSelection=4"), std::string::npos);
}

TEST_F(AboutBox, ReadOnlyFileGivesTheNoticeAndTheChangesStillApply) {
    // The file must exist before it can be made read-only, and its text is compared again at the
    // end.
    WriteFile(IniPath, "[Kestrane]\nIconTitle=Old\n");
    MakeReadOnly();
    Run([](RecordedDialog& dialog) {
        dialog.Type(IdTitleField, "New");
        dialog.Click(IdEvery1s);
        dialog.Click(IdAlwaysOnTop);
        dialog.PressEnter();
    });
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const auto& box = Recorder.Boxes[0];
    EXPECT_EQ(box.Text, "Kestrane.INI is marked as Read-Only\r    Your changes cannot be saved");
    EXPECT_EQ(box.Caption, "Kestrane");
    EXPECT_EQ(box.Type, MB_ICONINFORMATION);
    // Zero means that the notice has no owner window.
    EXPECT_EQ(box.Owner, 0u);
    const std::vector<std::string> order = {"MessageBeep 0", "MessageBox Kestrane", "KillTimer 1 0", "SetTimer 1 0 1000",
                                            "SetWindowPos 1 TOPMOST 3", "DialogBox returned 0"};
    // The list starts at the beep and has no EndDialog in it, so the dialog was ended before the
    // notice. The timer and the window position follow the notice, which shows that a failed save
    // does not stop the changes from being applied.
    EXPECT_EQ(CallsFrom("MessageBeep"), order);
    EXPECT_STREQ(CurrentTitle, "New");
    EXPECT_EQ(ReadFile(IniPath), "[Kestrane]\nIconTitle=Old\n") << "the file keeps its old content";
}

}  // namespace
