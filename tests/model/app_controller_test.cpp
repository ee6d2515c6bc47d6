// The program's flow over a fake desktop: start-up and its notices, what each
// report of the desktop does, the settings dialog and its save.
#include "app_controller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "controller_fixture.h"

namespace kestrane {
namespace {

using namespace std::chrono_literals;
using testing::FakeDesktop;

class Flow : public testing::ControllerFixture {
protected:
    void MakeReadOnly() { ASSERT_EQ(::chmod(iniPath.c_str(), 0444), 0); }
    std::string Caption() const { return desktop.shown ? std::string(desktop.shown->caption.view()) : ""; }
};

struct StoredFile {
    const char* name;
    std::optional<std::string> contents;  // none: no file
    std::optional<std::string_view> notice;
};

class GreetingByFile : public Flow, public ::testing::WithParamInterface<StoredFile> {};

TEST_P(GreetingByFile, GreetsOnlyAFirstRunOrAnUpgrade) {
    const StoredFile& row = GetParam();
    if (row.contents) WriteFile(iniPath, *row.contents);
    std::vector<bool> updatedAtBox;
    desktop.whileModal = [&] {
        if (desktop.dialogsShown.empty()) updatedAtBox.push_back(controller->model().reading().julianDay.julianDay != 0);
    };
    Started();

    if (!row.notice) {
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_TRUE(desktop.Logged("beep").empty());
        EXPECT_TRUE(desktop.dialogsShown.empty());
        return;
    }
    ASSERT_EQ(desktop.boxes.size(), 1u);
    const bool welcome = *row.notice == WelcomeCaption;
    EXPECT_EQ(desktop.boxes[0].caption, *row.notice);
    EXPECT_EQ(desktop.boxes[0].text, welcome ? WelcomeNotice(iniPath) : UpgradeNotice);
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Information);
    // The default beep, the box, then the dialog; an update runs before the upgrade notice only.
    ASSERT_GE(desktop.log.size(), 3u);
    EXPECT_EQ(desktop.log[0], "beep");
    EXPECT_EQ(desktop.log[1], "box " + std::string(*row.notice));
    EXPECT_EQ(updatedAtBox, std::vector<bool>{!welcome});
    ASSERT_EQ(desktop.dialogsShown.size(), 1u);
    // Both greetings offer the computer's zone and the precise ephemeris, for the user to confirm.
    EXPECT_EQ(desktop.dialogsShown[0].systemTimeZone, 1);
    EXPECT_EQ(desktop.dialogsShown[0].preciseEphemeris, 1);

    // Saved by the dialog: the next start is quiet, and the file keeps what it held.
    const std::string saved = ReadFile(iniPath);
    EXPECT_NE(saved.find("VersionMinor=6"), std::string::npos);
    if (row.contents && row.contents->find("[Other]") != std::string::npos) {
        EXPECT_EQ(saved.rfind(*row.contents, 0), 0u) << saved;
    }
    desktop = FakeDesktop();
    Started();
    EXPECT_TRUE(desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Start, GreetingByFile,
    ::testing::Values(StoredFile{"NoFile", std::nullopt, WelcomeCaption},
                      StoredFile{"Version25", "[Kestrane]\nVersionMajor=2\nVersionMinor=5\n", UpgradeCaption},
                      StoredFile{"Version19", "[Kestrane]\nVersionMajor=1\nVersionMinor=9\n", UpgradeCaption},
                      StoredFile{"Version26", "[Kestrane]\nVersionMajor=2\nVersionMinor=6\n", std::nullopt},
                      StoredFile{"Version27", "[Kestrane]\nVersionMajor=2\nVersionMinor=7\n", std::nullopt},
                      StoredFile{"Version30", "[Kestrane]\nVersionMajor=3\nVersionMinor=0\n", std::nullopt},
                      StoredFile{"NoVersionKeys", "[Kestrane]\nIconTitle=Mars\n", std::nullopt},
                      // A file with none of the program's keys starts as a first run.
                      StoredFile{"EmptyFile", "", WelcomeCaption},
                      StoredFile{"SectionOnly", "[Kestrane]\n", WelcomeCaption},
                      StoredFile{"AnotherProgramsFile", "junk line\n[Other]\nTitle=1\n", WelcomeCaption}),
    [](const ::testing::TestParamInfo<StoredFile>& info) { return std::string(info.param.name); });

TEST_F(Flow, FirstRunDialogShowsTheDefaultsAndTheProgramComesUpMinimized) {
    Started();
    ASSERT_EQ(desktop.dialogsShown.size(), 1u);
    // The computer's zone and the precise ephemeris are ticked; the rest are the defaults.
    EXPECT_EQ(desktop.dialogsShown[0], FirstRunSettings());
    EXPECT_EQ(desktop.timerPeriod, 60s);
    EXPECT_EQ(controller->model().reading().ephemeris, EphemerisKind::Precise);
    EXPECT_EQ(desktop.shown->frame, RealTimeFrame(controller->model().reading().centralMeridian,
                                                  RotationDirection::Normal));
}

TEST_F(Flow, TheClassicFirstRunKeepsTheZoneRowsBehaviour) {
    desktop.dialogAnswers.push_back([](Settings& s) {
        s.systemTimeZone = 0;
        s.preciseEphemeris = 0;
    });
    Started();
    // US summer time in 2000 by the real rule: 1 January is standard time.
    EXPECT_EQ(controller->model().settings().dstManual, 0);
    EXPECT_EQ(controller->model().utOffsetHours(), 5.0);
    EXPECT_EQ(Caption(), "Mars C.M.=142.7\xB0");
    EXPECT_EQ(desktop.shown->frame, 7);
}

TEST_F(Flow, WhatTheDialogSavedIsWhatTheProgramGoesOnWith) {
    WriteFile(iniPath, "[Kestrane]\nVersionMajor=2\nVersionMinor=5\nIconTitle=Old ~C\n");
    desktop.dialogAnswers.push_back([](Settings& s) { s.iconTitle = "Plain title"; });
    Started();
    EXPECT_EQ(controller->model().settings().iconTitle.view(), "Plain title");
    EXPECT_EQ(Caption(), "Plain title");
}

TEST_F(Flow, ASiteKeptInTheDialogIsSavedBesideTheFilesOwnLinesLeftAsTheyWere) {
    const std::string stored = testing::ThisVersionsFile() + "Site1=not a site\nSite2=0100;0;;Hand-edited\n";
    WriteFile(iniPath, stored);
    Started();
    desktop.dialogAnswers.push_back([](Settings& s) {
        SavedSite dark;
        dark.name = "Dark site";
        dark.latitude = 4420;
        dark.longitude = -10970;
        dark.zone = "America/Denver";
        s.savedSites[2] = {dark, false, false};
        s.siteKnown = 1;
        s.siteName = dark.name;
        s.siteLatitude = dark.latitude;
        s.siteLongitude = dark.longitude;
        s.siteZone = dark.zone;
    });
    controller->SettingsRequested();
    const std::string saved = ReadFile(iniPath);
    EXPECT_NE(saved.find("Site1=not a site\nSite2=0100;0;;Hand-edited\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nSite3=4420;-10970;America/Denver;Dark site\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nSiteLatitude=4420\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nSiteZone=America/Denver\n"), std::string::npos) << saved;
    EXPECT_EQ(controller->model().settings().savedSites[2].site->name.view(), "Dark site");
}

TEST_F(Flow, ReadOnlyFirstRunSaveLosesTheEditsAndGreetsAgainNextTime) {
    const std::string stored = "[Kestrane]\nVersionMajor=2\nVersionMinor=5\nIconTitle=Old title\n";
    WriteFile(iniPath, stored);
    MakeReadOnly();
    desktop.dialogAnswers.push_back([](Settings& s) { s.iconTitle = "Edited"; });
    Started();

    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].caption, UpgradeCaption);
    EXPECT_EQ(desktop.boxes[1].text, "Kestrane.INI is marked as Read-Only\r    Your changes cannot be saved");
    EXPECT_EQ(Caption(), "Old title") << "reloaded from the file after the dialog";
    EXPECT_EQ(ReadFile(iniPath), stored);

    desktop = FakeDesktop();
    Started();
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes[0].caption, UpgradeCaption);
}

// Esc leaves the dialog with nothing saved: a first run (no file, or a file
// with none of the program's keys) is a first run again at the next start.
TEST_F(Flow, EscAtAFirstRunSavesNothingAndTheNextStartGreetsAgain) {
    const std::optional<std::string> files[] = {std::nullopt, std::string("; another program's\n[Other]\nx=1\n")};
    for (const auto& file : files) {
        SCOPED_TRACE(file ? "foreign file" : "no file");
        std::filesystem::remove(iniPath);
        if (file) WriteFile(iniPath, *file);
        desktop = FakeDesktop();
        desktop.dialogsLeftWithEsc = 1;
        Started();
        EXPECT_EQ(std::filesystem::exists(iniPath), file.has_value());
        if (file) {
            EXPECT_EQ(ReadFile(iniPath), *file);
        }
        // This run goes on with what the dialog offered, and shows it.
        EXPECT_EQ(controller->model().settings(), FirstRunSettings());
        EXPECT_EQ(Caption().rfind("Mars C.M.=", 0), 0u) << Caption();

        desktop = FakeDesktop();
        Started();
        ASSERT_FALSE(desktop.boxes.empty());
        EXPECT_EQ(desktop.boxes[0].caption, WelcomeCaption);
        EXPECT_EQ(desktop.dialogsShown.size(), 1u);
    }
}

TEST_F(Flow, EscInTheAboutBoxChangesNothing) {
    const std::string stored = "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nIconTitle=Kept ~C\n";
    WriteFile(iniPath, stored);
    Started();
    desktop.dialogAnswers.push_back([](Settings& s) { s.iconTitle = "Edited"; });
    desktop.dialogsLeftWithEsc = 1;
    controller->SettingsRequested();
    EXPECT_EQ(ReadFile(iniPath), stored);
    EXPECT_EQ(controller->model().settings().iconTitle.view(), "Kept ~C");
}

TEST(WelcomeNoticeTest, NamesTheFolderWhereTheFileWasLookedFor) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/home/ann/.config/kestrane/KESTRANE.INI", "\r/home/ann/.config/kestrane\r"},
                 {"/KESTRANE.INI", "\r/\r"},
                 {"KESTRANE.INI", "\r.\r"},
                 {"/tmp/a\nb/KESTRANE.INI", "\r/tmp/a\\x0Ab\r"}};  // a line break cannot split the box's lines
    for (const auto& c : cases) {
        const std::string notice = WelcomeNotice(c.path);
        EXPECT_NE(notice.find(c.folder), std::string::npos) << c.path << " -> " << notice;
        EXPECT_EQ(notice.find("Working"), std::string::npos);
    }
}

TEST_F(Flow, AlwaysOnTopIsSetBeforeTheFirstPicture) {
    WriteFile(iniPath, "[Kestrane]\nAlwaysOnTop=1\n");
    Started();
    ASSERT_GE(desktop.log.size(), 1u);
    const auto onTop = std::find(desktop.log.begin(), desktop.log.end(), "on top");
    const auto firstShow = std::find_if(desktop.log.begin(), desktop.log.end(),
                                        [](const std::string& line) { return line.rfind("show", 0) == 0; });
    EXPECT_LT(onTop, firstShow);
}

// ---------------------------------------------------------------- reports of the desktop

struct Report {
    const char* name;
    void (AppController::*report)();
    bool ticks;
    std::optional<std::chrono::milliseconds> period;  // the timer it sets
};

class ReportTable : public Flow, public ::testing::WithParamInterface<Report> {};

TEST_P(ReportTable, DoesWhatItsRowSays) {
    const Report& row = GetParam();
    WriteFile(iniPath, "[Kestrane]\nRadio1=0\nRadio2=1\n");  // 1 s animation: every update turns the picture
    AppController& app = Started();
    const int frame = desktop.shown->frame;
    desktop.log.clear();
    clock.Advance(1);

    (app.*row.report)();
    EXPECT_EQ(desktop.shown->frame != frame, row.ticks);
    EXPECT_EQ(desktop.Logged("timer").size(), row.period ? 1u : 0u);
    if (row.period) {
        EXPECT_EQ(desktop.timerPeriod, *row.period);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppController, ReportTable,
    ::testing::Values(Report{"Timer", &AppController::TimerFired, true, std::nullopt},
                      Report{"Activation", &AppController::WindowActivationChanged, true, std::nullopt},
                      Report{"ClockChange", &AppController::ClockChanged, true, std::nullopt},
                      Report{"Restored", &AppController::WindowRestored, false, 5s},
                      Report{"Minimized", &AppController::WindowMinimized, false, 1s},
                      Report{"Help", &AppController::HelpRequested, false, std::nullopt}),
    [](const ::testing::TestParamInfo<Report>& info) { return std::string(info.param.name); });

TEST_F(Flow, TimerPeriodsAreClampedToOneToSixtyFiveSeconds) {
    const struct {
        int seconds;
        std::chrono::milliseconds period;
    } cases[] = {{-5, 1s}, {0, 1s}, {1, 1s}, {5, 5s}, {60, 60s}, {65, 65s}, {66, 65s}, {32767, 65s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimerPeriod(c.seconds), c.period);
        WriteFile(iniPath, "[Kestrane]\nRestoredUpdateInterval=" + std::to_string(c.seconds) + "\n");
        Started().WindowRestored();
        EXPECT_EQ(desktop.timerPeriod, c.period);
    }
}

TEST_F(Flow, NoUpdateModeSetKeepsTheShortestPeriod) {
    WriteFile(iniPath, "[Kestrane]\nRadio1=0\n");
    Started();
    EXPECT_EQ(desktop.timerPeriod, 1s);
}

TEST_F(Flow, HelpOpensAndCloseQuitsWithTheHelpClosed) {
    WriteFile(iniPath, testing::ThisVersionsFile());
    AppController& app = Started();
    app.HelpRequested();
    EXPECT_TRUE(desktop.helpOpen);
    app.CloseRequested();
    EXPECT_FALSE(desktop.helpOpen);
    EXPECT_TRUE(desktop.quit);
}

TEST_F(Flow, ClockChangeTakesTheZoneAndDateOfTheNewReading) {
    WriteFile(iniPath, "[Kestrane]\nIconTitle=~m ~C\n");  // Eastern, US summer time
    clock.Set(MakeCivilTime(1995, 1, 15, 12, 0, 0));
    AppController& app = Started();
    EXPECT_EQ(app.model().utOffsetHours(), 5.0);

    clock.Set(MakeCivilTime(1995, 7, 4, 22, 30, 0));
    app.TimerFired();
    EXPECT_EQ(Caption().substr(0, 4), "Jan ") << "a tick keeps the date texts";
    EXPECT_EQ(app.model().utOffsetHours(), 5.0) << "... and the zone offset";
    app.ClockChanged();
    EXPECT_EQ(Caption().substr(0, 4), "Jul ");
    EXPECT_EQ(app.model().utOffsetHours(), 4.0);
    EXPECT_EQ(app.model().reading().utOffsetHours, 4.0) << "the update used the new offset";
}

// ---------------------------------------------------------------- the settings dialog

TEST_F(Flow, ClearSkiesSavesAndAppliesEverySetting) {
    WriteFile(iniPath, testing::ThisVersionsFile());
    AppController& app = Started();
    desktop.log.clear();
    desktop.dialogAnswers.push_back([](Settings& s) {
        s.iconTitle = "~w ~C";
        s.zoneRow = 13;
        s.daylightSaving = 0;
        s.realTime = 0;
        s.every10s = 1;
        s.normalRotation = 0;
        s.reverseRotation = 1;
        s.backgroundRow = 3;
        s.alwaysOnTop = 1;
    });
    app.SettingsRequested();

    const Settings stored = SettingsFile(iniPath).Load().settings;
    EXPECT_EQ(stored, app.model().settings());
    EXPECT_EQ(stored.zoneRow, 13);
    EXPECT_EQ(app.model().utOffsetHours(), -1.0);
    EXPECT_EQ(desktop.timerPeriod, 10s);
    EXPECT_TRUE(desktop.onTop);
    EXPECT_EQ(desktop.shown->backgroundRow, 3);
    EXPECT_EQ(Caption().substr(0, 4), "Sat ");
    EXPECT_EQ(desktop.log, (std::vector<std::string>{"dialog", "timer 10000", "on top", "show " + Caption()}));
}

TEST_F(Flow, AnEmptyTitleMeansTheDefault) {
    WriteFile(iniPath, testing::ThisVersionsFile());
    AppController& app = Started();
    desktop.dialogAnswers.push_back([](Settings& s) { s.iconTitle = ""; });
    app.SettingsRequested();
    EXPECT_EQ(app.model().settings().iconTitle.view(), DefaultTitleTemplate);
}

TEST_F(Flow, ClosingTheDialogWhileRestoredArmsTheMinimizedPeriod) {
    WriteFile(iniPath, testing::ThisVersionsFile());
    AppController& app = Started();
    app.WindowRestored();
    EXPECT_EQ(desktop.timerPeriod, 5s);
    app.SettingsRequested();
    EXPECT_EQ(desktop.timerPeriod, 60s);
}

TEST_F(Flow, ReadOnlySaveGivesTheNoticeAndTheChangesStillApply) {
    // An older file and one of this version alike.
    for (const std::string& stored : {std::string("[Kestrane]\nIconTitle=Stored\n"), testing::ThisVersionsFile()}) {
        SCOPED_TRACE(stored);
        ::chmod(iniPath.c_str(), 0644);
        WriteFile(iniPath, stored);
        desktop = FakeDesktop();
        AppController& app = Started();
        MakeReadOnly();
        desktop.dialogAnswers.push_back([](Settings& s) { s.iconTitle = "Edited"; });
        app.SettingsRequested();

        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, ReadOnlyCaption);
        EXPECT_EQ(desktop.boxes[0].text, ReadOnlyNotice);
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Information);
        EXPECT_EQ(desktop.Logged("beep"), std::vector<std::string>{"beep"});
        EXPECT_EQ(Caption(), "Edited");
        EXPECT_EQ(ReadFile(iniPath), stored);
    }
}

TEST_F(Flow, TicksGoOnWhileTheDialogIsOpen) {
    WriteFile(iniPath, "[Kestrane]\nRadio1=0\nRadio2=1\n");
    AppController& app = Started();
    const int frame = desktop.shown->frame;
    desktop.whileModal = [&] { app.TimerFired(); };
    app.SettingsRequested();
    // One tick inside the dialog, one as it closes.
    EXPECT_EQ(desktop.shown->frame, frame + 2);
}

}  // namespace
}  // namespace kestrane

namespace kestrane {
namespace {

// ---------------------------------------------------------------- Mars Now

TEST_F(Flow, MarsNowOpensOnAFreshPublication) {
    WriteFile(iniPath, testing::ThisVersionsFile());
    AppController& app = Started();
    clock.Advance(45);
    app.MarsNowRequested();
    EXPECT_TRUE(desktop.marsNowOpen);
    ASSERT_TRUE(desktop.reading);
    EXPECT_EQ(WallClockSeconds(desktop.reading->time), WallClockSeconds(clock.Now())) << "not the last tick's";
    EXPECT_EQ(desktop.log.back(), "mars now") << "the window opens on the publication just made";
}

TEST_F(Flow, TheWindowsChoicesAreSavedAloneAndPublished) {
    WriteFile(iniPath, testing::ThisVersionsFile() + "IconTitle=Mine ~C\nSiteKnown=1\nSiteLatitude=35.68\n");
    AppController& app = Started();
    ASSERT_TRUE(desktop.siteProblem);
    EXPECT_NE(desktop.siteProblem->find("SiteLatitude=3568"), std::string::npos);
    EXPECT_EQ(desktop.publishedSettings->siteKnown, 0) << "the site is off";

    ObserverChoices choices = ObserverChoicesOf(app.model().settings());
    choices.siteKnown = 1;
    choices.siteLatitude = -3387;
    choices.siteLongitude = 15121;
    choices.northUp = 1;
    app.ObserverChoicesEdited(choices);
    EXPECT_FALSE(desktop.siteProblem) << "set again in the window";
    EXPECT_EQ(ObserverChoicesOf(*desktop.publishedSettings), choices);

    const LoadResult stored = SettingsFile(iniPath).Load();
    EXPECT_EQ(ObserverChoicesOf(stored.settings), choices);
    EXPECT_EQ(std::string(stored.settings.iconTitle.view()), "Mine ~C") << "the rest as it was";
    EXPECT_FALSE(stored.siteProblem);
}

// The clock then reads UTC (main sets TZ so): UT is shown, whatever row the
// file holds, which the user did not choose.
TEST_F(Flow, AnUnusableComputerZoneWarnsOnceAndTheClockIsUt) {
    WriteFile(iniPath, testing::ThisVersionsFile() + "SystemTimeZone=1\n");  // the row: EST with US summer time
    controller.emplace(desktop, clock, SettingsFile(iniPath));
    controller->RefuseComputerZone("TZ names a time zone this computer does not know: Mars/Olympus_Mons");
    controller->Start();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
    EXPECT_NE(desktop.boxes[0].text.find("Mars/Olympus_Mons"), std::string::npos);
    EXPECT_EQ(controller->model().settings().systemTimeZone, 1) << "the choice is kept for the next start";
    EXPECT_EQ(desktop.reading->utOffsetHours, 0.0) << "UT, not the row's UT-5";
    EXPECT_NE(desktop.boxes[0].text.find("UT"), std::string::npos) << desktop.boxes[0].text;
    controller->TimerFired();
    EXPECT_EQ(desktop.boxes.size(), 1u) << "one warning";
}

}  // namespace
}  // namespace kestrane

namespace kestrane::testing {
namespace {

CivilTime OnAClockAt(CivilTime reading, int secondsEast) {
    reading.utcOffsetSeconds = secondsEast;
    return reading;
}

// The settings' zone row against the computer's clock: a line in every
// publication while they disagree, and one notice each time they start to.
TEST_F(ControllerFixture, TheZonesDisagreementIsSaidOnceAndShownWhileItLasts) {
    WriteFile(iniPath, ThisVersionsFile());  // row 5, US summer time
    clock.Set(OnAClockAt(MakeCivilTime(2026, 12, 18, 10, 0, 0), 0));  // a UTC computer
    Started();
    ASSERT_EQ(desktop.passingNotices.size(), 1u);
    EXPECT_NE(desktop.passingNotices[0].text.find("(UTC-5:00) is not this computer's clock (UTC+0:00)"), std::string::npos)
        << desktop.passingNotices[0].text;
    ASSERT_TRUE(desktop.zoneDisagreement);
    EXPECT_EQ(*desktop.zoneDisagreement,
              "The settings' zone (UTC-5:00) is not this computer's clock (UTC+0:00) now: times are read in the settings' zone.");
    EXPECT_TRUE(desktop.boxes.empty()) << "nothing waits for the user";

    for (int i = 0; i < 3; ++i) {
        clock.Advance(60);
        controller->TimerFired();
    }
    EXPECT_EQ(desktop.passingNotices.size(), 1u) << "not every tick";

    clock.Set(OnAClockAt(MakeCivilTime(2026, 12, 18, 10, 5, 0), -5 * 3600));  // the computer on EST too
    controller->TimerFired();
    EXPECT_FALSE(desktop.zoneDisagreement);
    clock.Set(OnAClockAt(MakeCivilTime(2026, 12, 18, 10, 6, 0), 3600));
    controller->TimerFired();
    EXPECT_EQ(desktop.passingNotices.size(), 2u) << "they start to disagree again";
}

TEST_F(ControllerFixture, NoDisagreementWithTheComputersZone) {
    WriteFile(iniPath, ThisVersionsFile() + "SystemTimeZone=1\n");
    clock.Set(OnAClockAt(MakeCivilTime(2026, 12, 18, 10, 0, 0), 9 * 3600));
    Started();
    EXPECT_TRUE(desktop.passingNotices.empty());
    EXPECT_FALSE(desktop.zoneDisagreement);
}

TEST_F(ControllerFixture, NoDisagreementFromAClockThatKnowsNoOffset) {
    WriteFile(iniPath, ThisVersionsFile());  // row 5: UT-5 in December
    clock.Set(MakeCivilTime(2026, 12, 18, 10, 0, 0));
    Started();
    controller->TimerFired();
    EXPECT_TRUE(desktop.passingNotices.empty());
    EXPECT_FALSE(desktop.zoneDisagreement);
}

}  // namespace
}  // namespace kestrane::testing
