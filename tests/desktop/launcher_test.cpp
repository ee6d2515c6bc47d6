// The installed command, bin/kestrane: it starts the program in
// $XDG_CONFIG_HOME/kestrane (~/.config/kestrane), the folder of its
// KESTRANE.INI, and moves a file from the old folder (~/.local/share/kestrane)
// there once, never over one already there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh install folder and a fresh HOME. It lays out files with Put, runs the
// real script with Start, and then reads back what the substitute program wrote about its own
// start.
class Launcher : public testing::Test {
protected:
    void SetUp() override {
        // The launcher as installed, beside a program that tells where it was started.
        std::string script = ReadFile(KESTRANE_SOURCE_DIR "/resources/desktop/kestrane-launcher.sh");
        const std::string placeholder = "@KESTRANE_LAUNCHER_TO_PROGRAM@";
        // The check comes before the replacement because std::string::replace throws when given
        // npos. A fatal failure here also keeps the test body from running.
        ASSERT_NE(script.find(placeholder), std::string::npos);
        script.replace(script.find(placeholder), placeholder.size(), "program");
        WriteFile(bin.File("kestrane"), script);
        // Both records go to files under HOME and are overwritten at each start, so StartedIn and
        // Told speak of the latest one. Only this file needs the execute bit; the launcher is
        // handed to sh as an argument.
        WriteFile(bin.File("program"),
                  "#!/bin/sh\npwd > \"$HOME/started-in\"\nprintf '%s\\n' \"$KESTRANE_SETTINGS_FOLDER\" > \"$HOME/told\"\n");
        ::chmod(bin.File("program").c_str(), 0755);
    }

    // Runs bin/kestrane with HOME and the variables given; what it said on stderr.
    std::string Start(const std::string& variables = "") {
        // env -i clears the environment, so XDG variables of the person running the tests can't
        // leak in. The extra variables go in as shell text before sh, where env reads them as
        // assignments, so callers quote the values themselves.
        const std::string command = "env -i PATH=/usr/bin:/bin HOME='" + home.Path().string() + "' " + variables +
                                    " sh '" + bin.File("kestrane") + "' 2>'" + home.File("said") + "'";
        // std::system returns a wait status, not an exit code, and WEXITSTATUS means something
        // only after WIFEXITED. The check is an EXPECT because a fatal ASSERT can't be used in a
        // function that returns a value.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return ReadFile(home.File("said"));
    }
    std::string StartedIn() const { return ReadFile(home.File("started-in")); }
    // The path by which the launcher says it reached that folder.
    std::string Told() const { return ReadFile(home.File("told")); }
    std::string Path(const std::string& relative) const { return home.File(relative); }
    void Put(const std::string& relative, const std::string& contents) const {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        WriteFile(Path(relative), contents);
    }

    ScratchDirectory bin;
    ScratchDirectory home;
};

TEST_F(Launcher, StartsTheProgramInTheConfigFolderMadeForIt) {
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(StartedIn(), Path(".config/kestrane") + "\n");
    EXPECT_EQ(Told(), Path(".config/kestrane") + "\n");
    EXPECT_FALSE(fs::exists(Path(".config/kestrane/KESTRANE.INI"))) << "the program makes the file";

    // An absolute XDG_CONFIG_HOME gets kestrane appended; a relative or an empty one falls back to
    // .config under HOME.
    const struct {
        std::string variables;
        std::string folder;
    } cases[] = {{"XDG_CONFIG_HOME='" + Path("elsewhere") + "'", "elsewhere/kestrane"},
                 {"XDG_CONFIG_HOME=relative/ignored", ".config/kestrane"},
                 {"XDG_CONFIG_HOME=", ".config/kestrane"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variables);
        EXPECT_EQ(Start(c.variables), "");
        EXPECT_EQ(StartedIn(), Path(c.folder) + "\n");
        EXPECT_EQ(Told(), Path(c.folder) + "\n");
    }
}

TEST_F(Launcher, MovesTheSettingsFromTheOldFolderOnceWithOneLine) {
    // The CR LF ends and the lone byte B0, which is not valid UTF-8, would show up any conversion
    // of text or line ends during the move.
    const std::string settings = "[Kestrane]\r\nIconTitle=Mars ~C\xB0\r\n";
    Put(".local/share/kestrane/KESTRANE.INI", settings);
    EXPECT_EQ(Start(), "kestrane: settings moved from " + Path(".local/share/kestrane/KESTRANE.INI") + " to " +
                           Path(".config/kestrane/KESTRANE.INI") + "\n");
    EXPECT_EQ(ReadFile(Path(".config/kestrane/KESTRANE.INI")), settings) << "byte for byte";
    EXPECT_FALSE(fs::exists(Path(".local/share/kestrane"))) << "the emptied old folder goes";
    EXPECT_EQ(StartedIn(), Path(".config/kestrane") + "\n");
    EXPECT_EQ(Start(), "") << "once";

    // The old folder where XDG_DATA_HOME puts it.
    Put("data/kestrane/KESTRANE.INI", settings);
    // With this file left in place the launcher would keep it and not move the one under data.
    fs::remove(Path(".config/kestrane/KESTRANE.INI"));
    EXPECT_NE(Start("XDG_DATA_HOME='" + Path("data") + "'"), "");
    EXPECT_EQ(ReadFile(Path(".config/kestrane/KESTRANE.INI")), settings);
}

TEST_F(Launcher, NeverMovesOverSettingsAlreadyInTheNewFolderButSaysSo) {
    Put(".local/share/kestrane/KESTRANE.INI", "old");
    // A second file keeps the old folder from being empty once its settings have been moved out,
    // which the last check relies on.
    Put(".local/share/kestrane/notes.txt", "the user's own");
    Put(".config/kestrane/KESTRANE.INI", "new");
    EXPECT_EQ(Start(), "kestrane: " + Path(".local/share/kestrane/KESTRANE.INI") + " is not used: " +
                           Path(".config/kestrane/KESTRANE.INI") +
                           " holds the settings (remove the old file when you no longer need it)\n");
    EXPECT_EQ(ReadFile(Path(".config/kestrane/KESTRANE.INI")), "new");
    EXPECT_EQ(ReadFile(Path(".local/share/kestrane/KESTRANE.INI")), "old");

    // Once the new file is gone nothing stands in the way, so the same old file is moved at the
    // next start.
    fs::remove(Path(".config/kestrane/KESTRANE.INI"));
    EXPECT_NE(Start(), "");
    EXPECT_EQ(ReadFile(Path(".config/kestrane/KESTRANE.INI")), "old");
    EXPECT_EQ(ReadFile(Path(".local/share/kestrane/notes.txt")), "the user's own") << "a folder with more in it stays";
}

}  // namespace
