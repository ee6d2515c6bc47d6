// The first-run and upgrade check: which notice comes, in which order with
// the loads, the update and the dialog, and what the settings hold after it.
#include <cstring>
#include <optional>

#include "about_box_template.h"
#include "first_run.h"
#include "shell_fixture.h"

namespace {

class FirstRun : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Start-up registers the class before the check runs.
        AppInstance = 1;
        RegisterIconClass(AppInstance);
        Recorder.Calls.clear();
        // What the program had done by the time each box came up.
        Recorder.OnMessageBox = [this](const RecordingPlatform::Box&) {
            IconNamedAtBox.push_back(CurrentIconName[0] != '\0');
        };
    }
    std::vector<bool> IconNamedAtBox;
};

struct StoredFile {
    const char* Name;
    std::optional<std::string> Contents;  // none: no file
    bool Notice;
    const char* Caption;
};

void PrintTo(const StoredFile& row, std::ostream* out) { *out << row.Name; }

class FirstRunByFile : public FirstRun, public testing::WithParamInterface<StoredFile> {};

TEST_P(FirstRunByFile, GreetsOnlyAFirstRunOrAnUpgrade) {
    const StoredFile& row = GetParam();
    if (row.Contents) WriteFile(IniPath, *row.Contents);
    RunFirstRunCheck();

    if (!row.Notice) {
        EXPECT_TRUE(Recorder.Boxes.empty());
        EXPECT_TRUE(Recorder.Beeps.empty());
        EXPECT_EQ(Recorder.DialogsRun(), 0);
        EXPECT_EQ(MainWindow, 0u) << "start-up makes the window later";
        EXPECT_NE(CurrentIconName[0], '\0') << "one update ran";
        return;
    }
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const auto& box = Recorder.Boxes[0];
    const bool welcome = std::string(row.Caption) == WelcomeCaption;
    EXPECT_EQ(box.Caption, row.Caption);
    EXPECT_EQ(box.Text, welcome ? WelcomeNotice : UpgradeNotice);
    EXPECT_EQ(box.Type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.Owner, 0u) << "no window exists yet";
    EXPECT_EQ(IconNamedAtBox, std::vector<bool>{!welcome}) << "an update runs before the upgrade notice only";

    // The default beep, the box, then the window and the dialog it owns.
    const std::vector<std::string> order = {"MessageBeep 0", std::string("MessageBox ") + row.Caption,
                                            "CreateWindow Kestrane"};
    auto calls = Recorder.Calls;
    for (auto& call : calls) call = call.substr(0, call.find(" \""));
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), order);
    EXPECT_EQ(CallsFrom("DialogBox").front(), "DialogBox AboutBox 1");
    EXPECT_EQ(Recorder.Calls.back(), "DialogBox returned 0");

    // Saved by the dialog: the next start is quiet.
    EXPECT_NE(ReadFile(IniPath).find("VersionMinor=6"), std::string::npos);
    Recorder.Boxes.clear();
    MainWindow = 0;
    RunFirstRunCheck();
    EXPECT_TRUE(Recorder.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RunFirstRunCheck, FirstRunByFile,
    testing::Values(StoredFile{"NoFile", std::nullopt, true, WelcomeCaption},
                    StoredFile{"Version25", "[Kestrane]\nVersionMajor=2\nVersionMinor=5\n", true, UpgradeCaption},
                    StoredFile{"Version19", "[Kestrane]\nVersionMajor=1\nVersionMinor=9\n", true, UpgradeCaption},
                    StoredFile{"Version26", "[Kestrane]\nVersionMajor=2\nVersionMinor=6\n", false, nullptr},
                    StoredFile{"Version27", "[Kestrane]\nVersionMajor=2\nVersionMinor=7\n", false, nullptr},
                    StoredFile{"Version30", "[Kestrane]\nVersionMajor=3\nVersionMinor=0\n", false, nullptr},
                    StoredFile{"NoVersionKeys", "[Kestrane]\nIconTitle=Mars\n", false, nullptr},
                    StoredFile{"EmptyFile", "", false, nullptr}),
    [](const testing::TestParamInfo<StoredFile>& info) { return std::string(info.param.Name); });

TEST_F(FirstRun, FirstRunDialogShowsTheDefaults) {
    Recorder.DialogScripts.push_back([](RecordedDialog& dialog) {
        EXPECT_EQ(dialog.Find(IdTitleField).Text, "Mars C.M.=~C");
        const auto& zone = dialog.Find(IdZoneList);
        ASSERT_GE(zone.Selection, 0);
        EXPECT_EQ(zone.Entries[static_cast<std::size_t>(zone.Selection)], "- 5:00 EST Eastern Standard Time");
        dialog.PressEnter();
    });
    RunFirstRunCheck();
    EXPECT_EQ(Recorder.DialogsRun(), 1);
}

TEST_F(FirstRun, WhatTheDialogSavedIsWhatTheProgramGoesOnWith) {
    WriteFile(IniPath, "[Kestrane]\nVersionMajor=2\nVersionMinor=5\nIconTitle=Old ~C\n");
    Recorder.DialogScripts.push_back([](RecordedDialog& dialog) {
        dialog.Type(IdTitleField, "Plain title");
        dialog.PressEnter();
    });
    RunFirstRunCheck();
    EXPECT_STREQ(Settings.IconTitle, "Plain title");
    EXPECT_STREQ(CurrentTitle, "Plain title");
    EXPECT_EQ(Recorder.Windows.at(MainWindow).Title, "Plain title");
}

TEST_F(FirstRun, ReadOnlyFileLosesTheEditsAndGreetsAgainNextTime) {
    const std::string stored = "[Kestrane]\nVersionMajor=2\nVersionMinor=5\nIconTitle=Old title\n";
    WriteFile(IniPath, stored);
    MakeReadOnly();
    Recorder.DialogScripts.push_back([](RecordedDialog& dialog) {
        dialog.Type(IdTitleField, "Edited");
        dialog.PressEnter();
    });
    RunFirstRunCheck();

    ASSERT_EQ(Recorder.Boxes.size(), 2u);
    EXPECT_EQ(Recorder.Boxes[0].Caption, UpgradeCaption);
    EXPECT_EQ(Recorder.Boxes[1].Text, "Kestrane.INI is marked as Read-Only\r    Your changes cannot be saved");
    EXPECT_STREQ(Settings.IconTitle, "Old title") << "reloaded from the file after the dialog";
    EXPECT_STREQ(CurrentTitle, "Old title");
    EXPECT_EQ(ReadFile(IniPath), stored);

    Recorder.Boxes.clear();
    MainWindow = 0;
    RunFirstRunCheck();
    ASSERT_FALSE(Recorder.Boxes.empty());
    EXPECT_EQ(Recorder.Boxes[0].Caption, UpgradeCaption);
}

}  // namespace
