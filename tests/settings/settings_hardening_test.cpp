// One test (or a few) per finding of the settings file review: each failed on
// the code before the fix. Some need root (links and files of another user):
// they are skipped otherwise, and scripts/two-user-settings-check.sh shows the
// same with two real users.
#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ini_file.h"
#include "settings_file.h"
#include "settings_fixture.h"
#include "settings_location.h"
#include "forked_child.h"
#include "test_support.h"

namespace kestrane {
namespace {

using namespace std::string_literals;
using Hardening = SettingsFileFixture;

constexpr uid_t OtherUser = 4242;
constexpr gid_t OtherGroup = 4343;

bool Root() { return ::geteuid() == 0; }

std::string LinkText(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

bool IsLink(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int TemporaryFilesIn(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".kestrane-", 0) == 0) ++count;
    return count;
}

// Runs check in a child process as another user (root only); true when it returned true.
template <typename Check>
bool AsOtherUser(Check check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(OtherGroup) != 0 || ::setuid(OtherUser) != 0) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---------------------------------------------------------------- 1: links

TEST_F(Hardening, Finding1_ALinkAnotherUserOwnsIsNeverFollowed) {
    if (!Root()) GTEST_SKIP() << "making a link another user owns needs root (see scripts/two-user-settings-check.sh)";
    const std::string target = Scratch.File("victim-profile");
    const std::string profile = "# ~/.profile\nexport PATH=$HOME/bin:$PATH\n";
    WriteFile(target, profile);
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 01777), 0);  // a shared sticky folder
    ASSERT_EQ(::symlink(target.c_str(), Path.c_str()), 0);
    ASSERT_EQ(::lchown(Path.c_str(), OtherUser, OtherGroup), 0);

    const LoadResult loaded = File.Load();
    EXPECT_EQ(loaded.settings, Settings{});
    ASSERT_TRUE(loaded.problem);
    EXPECT_NE(loaded.problem->find("another user owns"), std::string::npos) << *loaded.problem;

    Settings changed;
    changed.zoneRow = 13;
    const SaveResult saved = File.Save(changed);
    EXPECT_EQ(saved.status, SaveStatus::ReadOnly) << saved.reason;
    EXPECT_NE(saved.reason.find("another user owns"), std::string::npos) << saved.reason;
    EXPECT_EQ(ReadFile(target), profile) << "the link's target is untouched";
    EXPECT_TRUE(IsLink(Path)) << "the link itself is untouched";
    EXPECT_EQ(LinkText(Path), target);
    EXPECT_EQ(TemporaryFilesIn(Scratch.Path()), 0);

    // A link root owns is followed, as is one of the user's own.
    ASSERT_EQ(::lchown(Path.c_str(), 0, 0), 0);
    EXPECT_TRUE(File.Save(changed));
    EXPECT_NE(ReadFile(target).find("TimeZoneSelection=13"), std::string::npos);
}

TEST_F(Hardening, Finding1_ALinkAnotherUserOwnsIsNeverFollowedAsAFolderEither) {
    if (!Root()) GTEST_SKIP() << "making a link another user owns needs root (see scripts/two-user-settings-check.sh)";
    // The victim's private folder, and another user's link to it in a shared sticky folder.
    const std::string privateFolder = Scratch.File("victim"), shared = Scratch.File("shared");
    std::filesystem::create_directory(privateFolder);
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string target = privateFolder + "/profile", planted = shared + "/adir";
    const std::string profile = "# ~/.profile\nexport PATH=$HOME/bin:$PATH\n";
    WriteFile(target, profile);
    ASSERT_EQ(::symlink(privateFolder.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), OtherUser, OtherGroup), 0);

    const struct {
        const char* how;
        std::string settingsPath;
        std::string ownLink;  // a link of the user's own at settingsPath to this, if any
    } cases[] = {
        {"the path names the folder link", planted + "/profile", ""},
        {"the user's own link leads through it", Path, "shared/adir/profile"},
        {"a link of the user's own, then the foreign one, then ..", Path, "shared/adir/../shared/adir/./profile"},
    };
    Settings changed;
    changed.zoneRow = 13;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove(Path);
        if (!c.ownLink.empty()) {
            ASSERT_EQ(::symlink(c.ownLink.c_str(), Path.c_str()), 0);
        }
        const SettingsFile file(c.settingsPath);
        const LoadResult loaded = file.Load();
        EXPECT_EQ(loaded.settings, Settings{});
        ASSERT_TRUE(loaded.problem);
        EXPECT_NE(loaded.problem->find("another user owns"), std::string::npos) << *loaded.problem;
        const SaveResult saved = file.Save(changed);
        EXPECT_EQ(saved.status, SaveStatus::ReadOnly) << saved.reason;
        EXPECT_NE(saved.reason.find("another user owns"), std::string::npos) << saved.reason;
        EXPECT_EQ(ReadFile(target), profile) << "the victim's file is untouched";
        EXPECT_EQ(TemporaryFilesIn(privateFolder), 0);
    }

    // Root's link is followed, as the kernel's rule has it.
    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);
    EXPECT_TRUE(File.Save(changed));
    EXPECT_NE(ReadFile(target).find("TimeZoneSelection=13"), std::string::npos);
    EXPECT_TRUE(IsLink(Path));
}

TEST_F(Hardening, Finding1_ThePathTheLauncherReachedTheWorkingDirectoryByIsWalkedToo) {
    // The launcher's $XDG_CONFIG_HOME/kestrane, reached through a link.
    const std::string real = Scratch.File("real"), link = Scratch.File("config");
    std::filesystem::create_directory(real);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(real);
    EXPECT_EQ(SettingsPathInWorkingDirectory(nullptr), "KESTRANE.INI");
    const struct {
        std::string told;
        std::string path;
    } cases[] = {
        {"relative/kestrane", "KESTRANE.INI"},
        {"/", "KESTRANE.INI"},  // not the working directory
        {link, link + "/KESTRANE.INI"},
        {link + "//", link + "/KESTRANE.INI"},
        {real, real + "/KESTRANE.INI"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsPathInWorkingDirectory(c.told.c_str()), c.path) << c.told;

    if (Root()) {
        ASSERT_EQ(::lchown(link.c_str(), OtherUser, OtherGroup), 0);
        const LoadResult loaded = SettingsFile(SettingsPathInWorkingDirectory(link.c_str())).Load();
        ASSERT_TRUE(loaded.problem) << "another user's link on the launcher's way";
        EXPECT_NE(loaded.problem->find("another user owns"), std::string::npos) << *loaded.problem;
    }
    std::filesystem::current_path(before);
}

TEST_F(Hardening, Finding1_LinksOfTheUsersOwnInFolderPartsLeadWhereTheKernelGoes) {
    // real/sub/KESTRANE.INI, reached through links to folders, absolute and
    // relative, chained, and with .. after a link (the folder's parent, not the link's).
    const std::string real = Scratch.File("real");
    std::filesystem::create_directories(real + "/sub");
    const std::string file = real + "/sub/KESTRANE.INI";
    ASSERT_EQ(::symlink("real", Scratch.File("relative").c_str()), 0);
    ASSERT_EQ(::symlink(real.c_str(), Scratch.File("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("relative/sub", Scratch.File("chained").c_str()), 0);
    ASSERT_EQ(::symlink("../sub/KESTRANE.INI", (real + "/sub/up").c_str()), 0);
    const std::string paths[] = {
        Scratch.File("relative/sub/KESTRANE.INI"), Scratch.File("absolute/sub/KESTRANE.INI"),
        Scratch.File("chained/KESTRANE.INI"),      Scratch.File("chained/../sub/KESTRANE.INI"),
        Scratch.File("relative/sub/up"),
    };
    int zone = 1;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        WriteFile(file, "; kept\n[Kestrane]\nTimeZoneSelection=" + std::to_string(zone) + "\n");
        const SettingsFile settings(path);
        const LoadResult loaded = settings.Load();
        EXPECT_EQ(loaded.problem, std::nullopt);
        EXPECT_EQ(loaded.settings.zoneRow, zone);
        Settings changed = loaded.settings;
        changed.zoneRow = ++zone;
        ASSERT_TRUE(settings.Save(changed));
        EXPECT_EQ(ReadFile(file).rfind("; kept\n[Kestrane]\nTimeZoneSelection=" + std::to_string(zone) + "\n", 0), 0u);
    }
    EXPECT_TRUE(IsLink(Scratch.File("chained")));
    EXPECT_TRUE(IsLink(real + "/sub/up"));

    // A file where a folder should be, and a dangling link to a folder.
    WriteFile(Scratch.File("plain"), "");
    ASSERT_EQ(::symlink("gone", Scratch.File("nowhere").c_str()), 0);
    for (const auto& [path, reason] : {std::pair{Scratch.File("plain/KESTRANE.INI"), "Not a directory"},
                                       std::pair{Scratch.File("nowhere/KESTRANE.INI"), "does not exist"}}) {
        const SaveResult saved = SettingsFile(path).Save(Settings{});
        EXPECT_EQ(saved.status, SaveStatus::Failed) << path;
        EXPECT_NE(saved.reason.find(reason), std::string::npos) << saved.reason;
    }
}

TEST_F(Hardening, Finding1_ALinkOfTheUsersOwnIsFollowedAndStaysALink) {
    const std::string target = Scratch.File("settings-elsewhere.ini");
    WriteFile(target, "; mine\n[Kestrane]\nTimeZoneSelection=3\n");
    ASSERT_EQ(::symlink("settings-elsewhere.ini", Path.c_str()), 0);
    const LoadResult loaded = File.Load();
    EXPECT_EQ(loaded.problem, std::nullopt);
    EXPECT_EQ(loaded.settings.zoneRow, 3);
    Settings changed = loaded.settings;
    changed.zoneRow = 8;
    ASSERT_TRUE(File.Save(changed));
    EXPECT_TRUE(IsLink(Path));
    EXPECT_EQ(ReadFile(target).rfind("; mine\n[Kestrane]\nTimeZoneSelection=8\n", 0), 0u) << ReadFile(target);
}

TEST_F(Hardening, Finding1_ADanglingLinkIsRefusedNotReplaced) {
    const std::string target = Scratch.File("gone.ini");
    ASSERT_EQ(::symlink(target.c_str(), Path.c_str()), 0);
    EXPECT_TRUE(File.Exists()) << "a dangling link is something, not a first run";
    const LoadResult loaded = File.Load();
    ASSERT_TRUE(loaded.problem);
    EXPECT_NE(loaded.problem->find("does not exist"), std::string::npos) << *loaded.problem;

    const SaveResult saved = File.Save(Settings{});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_NE(saved.reason.find("does not exist"), std::string::npos) << saved.reason;
    EXPECT_TRUE(IsLink(Path)) << "the link was replaced by a file";
    EXPECT_FALSE(std::filesystem::exists(target)) << "the link's target was created";
    EXPECT_EQ(TemporaryFilesIn(Scratch.Path()), 0);
}

TEST_F(Hardening, Finding1_APipeSwappedInNeverBlocksTheLoad) {
    // Another process swaps a named pipe and a file at the path as fast as
    // it can; a load that opened the pipe without O_NONBLOCK would wait for
    // a writer for ever, and the alarm would end the test.
    const std::string pipe = Scratch.File("pipe"), file = Scratch.File("file");
    ForkedChild swapper;
    ASSERT_TRUE(swapper.Started() || swapper.IsChild());
    if (swapper.IsChild()) {
        ForkedChild::DieWithParent();
        for (int i = 0; i < 200000; ++i) {
            ::mkfifo(pipe.c_str(), 0644);
            ::rename(pipe.c_str(), Path.c_str());
            std::ofstream(file) << "[Kestrane]\nTimeZoneSelection=3\n";
            ::rename(file.c_str(), Path.c_str());
        }
        ::_exit(0);
    }
    // Until the loads have met both the pipe and the file often; the alarm
    // bounds a load that hangs, the count the loop.
    ::alarm(30);
    int read = 0, refused = 0;
    for (int loads = 0; loads < 200'000 && (read < 50 || refused < 50); ++loads) {
        const LoadResult loaded = File.Load();
        if (loaded.problem) {
            ++refused;
            EXPECT_EQ(loaded.settings, Settings{});
        } else if (loaded.settings.zoneRow == 3) {
            ++read;
        }
    }
    ::alarm(0);
    EXPECT_GT(read + refused, 100) << "read " << read << ", refused " << refused;
    EXPECT_GE(read, 1) << "the loads met the file";
    EXPECT_GE(refused, 1) << "the loads met the pipe";
}

// ---------------------------------------------------------------- 2: unreadable files

TEST_F(Hardening, Finding2_AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string stored = "[Kestrane]\nIconTitle=Mine ~C\nTimeZoneSelection=3\n[Other]\nkeep=1\n";
    WriteFile(Path, stored);
    ASSERT_EQ(::chmod(Path.c_str(), 0200), 0);  // write-only
    const auto check = [&] {
        const LoadResult loaded = File.Load();
        Settings changed = loaded.settings;
        changed.zoneRow = 13;
        const SaveResult saved = File.Save(changed);
        return loaded.problem == "Permission denied" && loaded.settings == Settings{} &&
               saved.status == SaveStatus::Failed && saved.reason.find("Permission denied") != std::string::npos;
    };
    if (Root()) {
        // Root reads anything: the user the file belongs to cannot.
        ASSERT_EQ(::chown(Path.c_str(), OtherUser, OtherGroup), 0);
        ASSERT_EQ(::chown(Scratch.Path().c_str(), OtherUser, OtherGroup), 0);
        EXPECT_TRUE(AsOtherUser(check));
    } else {
        EXPECT_TRUE(check());
    }
    ASSERT_EQ(::chmod(Path.c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(Path), stored) << "byte for byte";
    EXPECT_EQ(TemporaryFilesIn(Scratch.Path()), 0);
}

TEST_F(Hardening, Finding2_Utf16FilesAreReadAndWrittenBackInUtf16) {
    const std::u16string text = u"; Notepad \u2642\r\n[Other]\r\nName=Caf\u00e9\r\n\r\n[Kestrane]\r\nIconTitle=Mars \u00b0 ~C\r\n"
                                u"TimeZoneSelection=3\r\n";
    for (const bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        const LoadResult loaded = Loaded(bytes);
        ASSERT_EQ(loaded.problem, std::nullopt) << bigEndian;
        EXPECT_EQ(loaded.settings.iconTitle.view(), "Mars \xB0 ~C");
        EXPECT_EQ(loaded.settings.zoneRow, 3);

        Settings changed = loaded.settings;
        changed.zoneRow = 13;
        changed.iconTitle = "Mars \xB0\x80 ~C";  // a degree sign and a euro sign in the program's 8-bit text
        ASSERT_TRUE(File.Save(changed));
        const auto saved = DecodeFileText(ReadFile(Path));
        ASSERT_TRUE(saved) << saved.reason();
        EXPECT_EQ(saved->encoding, bigEndian ? FileEncoding::Utf16BE : FileEncoding::Utf16LE);
        EXPECT_EQ(saved->text.substr(0, saved->text.find("[Kestrane]")),
                  "; Notepad \xE2\x99\x82\r\n[Other]\r\nName=Caf\xC3\xA9\r\n\r\n")
            << "the rest kept";
        EXPECT_NE(saved->text.find("IconTitle=Mars \xC2\xB0\xE2\x82\xAC ~C\r\nTimeZoneSelection=13\r\n"),
                  std::string::npos);
        EXPECT_EQ(File.Load().settings.iconTitle.view(), "Mars \xB0\x80 ~C");
    }
}

TEST_F(Hardening, Finding2_AnEncodingItCannotReadIsNeverSavedOver) {
    for (const std::string& bytes : {"\xFF\xFE\0\0[\0\0\0K\0\0\0"s, "[\0K\0e\0s\0t\0r\0a\0n\0e\0]\0"s, "\xFF\xFE[\0K"s}) {
        const LoadResult loaded = Loaded(bytes);
        ASSERT_TRUE(loaded.problem);
        EXPECT_EQ(loaded.settings, Settings{});
        const SaveResult saved = File.Save(Settings{});
        EXPECT_EQ(saved.status, SaveStatus::Failed);
        EXPECT_NE(saved.reason.find(*loaded.problem), std::string::npos) << saved.reason;
        EXPECT_EQ(ReadFile(Path), bytes);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define KESTRANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_UNDER_ASAN 1
#endif
#endif

TEST_F(Hardening, Finding2_OutOfMemoryIsAProblemNotTheDefaults) {
#ifdef KESTRANE_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    WriteFile(Path, "[Kestrane]\nTimeZoneSelection=3\n" + std::string(SettingsFileSizeLimit - 64, ';'));
    const pid_t child = ::fork();
    if (child == 0) {
        // Room for what the process holds now, and not for a megabyte more.
        std::ifstream status("/proc/self/status");
        std::string line;
        long kib = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) kib = std::atol(line.c_str() + 7);
        const rlimit limit{static_cast<rlim_t>(kib + 256) * 1024, static_cast<rlim_t>(kib + 256) * 1024};
        if (kib == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        const LoadResult loaded = File.Load();
        const SaveResult saved = File.Save(Settings{});
        ::_exit(loaded.problem == "Out of memory" && loaded.settings == Settings{} &&
                        saved.status == SaveStatus::Failed
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(File.Load().settings.zoneRow, 3) << "the file is as it was";
}

// ---------------------------------------------------------------- 3: a save changes only what it must

TEST_F(Hardening, Finding3_ASaveChangesOnlyWhatItMust) {
    const std::string before =
        "\xEF\xBB\xBF; my notes\r\n"
        "[]\r\n"
        "orphan=1\r\n"
        "[Other]\r\n"
        "Name=\"  spaced  \"\r\n"
        "Path=C:\\long\\\r\n"
        "    continued\r\n"
        "a line without an equals sign\r\n"
        "dup=1\r\n"
        "dup=2\r\n"
        "\r\n"
        "[Kestrane]\r\n"
        "  timezoneselection = 3 \r\n"
        "IconTitle=Old ~C\r\n"
        "Radio1=1\r\n"
        "\r\n"
        "[Other]\r\n"
        "dup=3\r\n"
        "\r\n"
        "[KESTRANE]\r\n"
        "IconTitle=Newer ~C\r\n"
        "; about the section\r\n"
        "\r\n"
        "; a comment at the end\r\n"
        "\0after a NUL\r\n"s;
    Settings changed = LoadFrom(before);
    EXPECT_EQ(changed.iconTitle.view(), "Newer ~C") << "the last duplicate wins";
    EXPECT_EQ(changed.zoneRow, 3);
    changed.iconTitle = "Saved ~C";
    changed.zoneRow = 13;
    ASSERT_TRUE(File.Save(changed));

    std::string appended;
    for (const char* line : {"VersionMajor=2", "VersionMinor=6", "DaylightSavingsTime=1", "DST_RB_Manual=0",
                             "DST_RB_US=1", "DST_RB_UK=0", "DST_RB_Europe=0", "RestoredUpdateInterval=5",
                             "Radio2=0", "Radio3=0", "Radio4=0", "RBNormal=1", "RBReverse=0",
                             "BackgroundSelection=0", "AlwaysOnTop=0", "SystemTimeZone=0", "PreciseEphemeris=0"})
        appended += std::string(line) + "\r\n";
    const std::string saved = ReadFile(Path);
    const std::size_t tail = saved.find("; a comment at the end");
    ASSERT_NE(tail, std::string::npos);
    // Keys added to the table later (after PreciseEphemeris) come after these.
    const std::size_t ours = saved.find(appended);
    ASSERT_NE(ours, std::string::npos) << saved;
    const std::string expected_head =
        "\xEF\xBB\xBF; my notes\r\n"
        "[]\r\n"
        "orphan=1\r\n"
        "[Other]\r\n"
        "Name=\"  spaced  \"\r\n"
        "Path=C:\\long\\\r\n"
        "    continued\r\n"
        "a line without an equals sign\r\n"
        "dup=1\r\n"
        "dup=2\r\n"
        "\r\n"
        "[Kestrane]\r\n"
        "  timezoneselection = 13 \r\n"
        "IconTitle=Old ~C\r\n"
        "Radio1=1\r\n"
        "\r\n"
        "[Other]\r\n"
        "dup=3\r\n"
        "\r\n"
        "[KESTRANE]\r\n"
        "IconTitle=Saved ~C\r\n"
        "; about the section\r\n"
        "\r\n"
        "; a comment at the end\r\n";
    EXPECT_EQ(saved.substr(0, ours), expected_head);
    EXPECT_EQ(saved.substr(saved.size() - 14), "\0after a NUL\r\n"s);
    EXPECT_EQ(File.Load().settings.iconTitle.view(), "Saved ~C");
    EXPECT_EQ(File.Load().settings.zoneRow, 13);
}

TEST_F(Hardening, Finding3_TheFirstSaveAddsNoBlankLines) {
    WriteFile(Path, "[Other]\nx=1\n");
    ASSERT_TRUE(File.Save(File.Load().settings));
    EXPECT_EQ(ReadFile(Path).rfind("[Other]\nx=1\n[Kestrane]\nVersionMajor=2\n", 0), 0u) << ReadFile(Path);
    EXPECT_EQ(ReadFile(Path).find("\n\n"), std::string::npos);
}

TEST_F(Hardening, Finding3_ASaveOfUnchangedSettingsLeavesTheFileAlone) {
    WriteFile(Path, "[Kestrane]\nTimeZoneSelection=3\n");
    ASSERT_TRUE(File.Save(File.Load().settings));
    struct stat first{};
    ASSERT_EQ(::stat(Path.c_str(), &first), 0);
    const std::string bytes = ReadFile(Path);
    ASSERT_TRUE(File.Save(File.Load().settings));
    struct stat second{};
    ASSERT_EQ(::stat(Path.c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "not even replaced";
    EXPECT_EQ(ReadFile(Path), bytes);
}

// ---------------------------------------------------------------- 4: owner, group, mode

TEST_F(Hardening, Finding4_ASaveKeepsTheOwnerGroupAndMode) {
    WriteFile(Path, "[Kestrane]\nTimeZoneSelection=3\n");
    ASSERT_EQ(::chmod(Path.c_str(), 0600), 0);
    if (Root()) {
        ASSERT_EQ(::chown(Path.c_str(), OtherUser, OtherGroup), 0);
    }
    Settings changed = File.Load().settings;
    changed.zoneRow = 13;
    ASSERT_TRUE(File.Save(changed));
    struct stat info{};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (Root()) {
        EXPECT_EQ(info.st_uid, OtherUser) << "root's save made the user's file root's";
        EXPECT_EQ(info.st_gid, OtherGroup);
    }
    EXPECT_EQ(File.Load().settings.zoneRow, 13);
}

std::string AccessControlList(const std::string& path) {
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return "none: " + std::string(std::strerror(errno));
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "none: " + std::string(std::strerror(errno)) : std::string(value, static_cast<std::size_t>(n));
}

TEST_F(Hardening, Finding4_ASaveKeepsTheAccessControlListAndExtendedAttributes) {
    // 0644, one user kept out (setfacl -m u:4242:---), and notes of the user's own.
    WriteFile(Path, "[Kestrane]\nTimeZoneSelection=3\n");
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    const std::string note = "site: back garden", colour = "red";
    if (::setxattr(Path.c_str(), "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes: " << std::strerror(errno);
    ASSERT_EQ(::setxattr(Path.c_str(), "user.xdg.tags", colour.data(), colour.size(), 0), 0);
    const acl_t acl = ::acl_from_text("u::rw-,u:4242:---,g::r--,m::r--,o::r--");
    ASSERT_NE(acl, nullptr);
    const int set = ::acl_set_file(Path.c_str(), ACL_TYPE_ACCESS, acl);
    const int error = errno;
    ::acl_free(acl);
    if (set != 0) GTEST_SKIP() << "the test folder's file system keeps no access control lists: " << std::strerror(error);
    const std::string before = AccessControlList(Path);
    ASSERT_EQ(before, "user::rw-,user:4242:---,group::r--,mask::r--,other::r--");

    // The user's save, and root's save of the user's file.
    const uid_t owners[] = {::geteuid(), Root() ? OtherUser : ::geteuid()};
    int zone = 3;
    for (const uid_t owner : owners) {
        SCOPED_TRACE(owner);
        ASSERT_EQ(::chown(Path.c_str(), owner, static_cast<gid_t>(-1)), 0);
        struct stat old{};
        ASSERT_EQ(::stat(Path.c_str(), &old), 0);
        Settings changed = File.Load().settings;
        changed.zoneRow = ++zone;
        ASSERT_TRUE(File.Save(changed));
        struct stat now{};
        ASSERT_EQ(::stat(Path.c_str(), &now), 0);
        EXPECT_NE(now.st_ino, old.st_ino) << "not replaced: the test shows nothing";
        EXPECT_EQ(File.Load().settings.zoneRow, zone);
        EXPECT_EQ(AccessControlList(Path), before);
        EXPECT_EQ(now.st_mode & 07777, 0644u);
        EXPECT_EQ(Attribute(Path, "user.note"), note);
        EXPECT_EQ(Attribute(Path, "user.xdg.tags"), colour);
    }
}

TEST_F(Hardening, Finding4_ANewFileGets0666LessTheUmask) {
    for (const mode_t mask : {022, 027, 002, 077}) {
        std::filesystem::remove(Path);
        const mode_t old = ::umask(mask);
        const SaveResult saved = File.Save(Settings{});
        ::umask(old);
        ASSERT_TRUE(saved) << saved.reason;
        struct stat info{};
        ASSERT_EQ(::stat(Path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << std::oct << mask;
    }
}

// ---------------------------------------------------------------- 5: size limit

TEST_F(Hardening, Finding5_AHugeSparseFileIsRefusedAtOnce) {
    const std::string start = "[Kestrane]\nTimeZoneSelection=3\n";
    WriteFile(Path, start);
    ASSERT_EQ(::truncate(Path.c_str(), off_t{2} << 30), 0);  // 2 GiB, nearly all of it a hole
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    // Refused from its size alone, never read: bench/settings_bench.cpp times it.
    const LoadResult loaded = File.Load();
    const SaveResult saved = File.Save(Settings{});
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);

    ASSERT_TRUE(loaded.problem);
    EXPECT_EQ(*loaded.problem, "Larger than the 1 MiB a settings file may have (2147483648 bytes)");
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "KiB more resident";
    EXPECT_EQ(std::filesystem::file_size(Path), std::uintmax_t{2} << 30);
    std::ifstream in(Path, std::ios::binary);
    std::string head(start.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, start);
}

TEST_F(Hardening, Finding5_TheLimitIsOneMebibyte) {
    const std::string head = "[Kestrane]\nTimeZoneSelection=3\n;";
    const std::string atLimit = head + std::string(SettingsFileSizeLimit - head.size(), 'x');
    EXPECT_EQ(Loaded(atLimit).problem, std::nullopt);
    EXPECT_EQ(LoadFrom(atLimit).zoneRow, 3);
    const LoadResult over = Loaded(atLimit + "x");
    ASSERT_TRUE(over.problem);
    EXPECT_EQ(*over.problem, "Larger than the 1 MiB a settings file may have (1048577 bytes)");
}

// ---------------------------------------------------------------- 6: stale temporary files

TEST_F(Hardening, Finding6_StaleTemporaryFilesOfTheUsersOwnAreRemoved) {
    const auto make = [&](const std::string& name, int ageSeconds) {
        const std::string path = Scratch.File(name);
        WriteFile(path, "partial");
        const timespec times[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return path;
    };
    const std::string stale = make(".kestrane-Ab3xZ9", 120);
    const std::string fresh = make(".kestrane-Fresh1", 5);
    const std::string otherName = make(".kestrane-toolong7", 120);
    const std::string notOurs = make("notes.txt", 120);
    const std::string folder = Scratch.File(".kestrane-Folder");
    std::filesystem::create_directory(folder);
    const std::string link = Scratch.File(".kestrane-Link00");
    ASSERT_EQ(::symlink(notOurs.c_str(), link.c_str()), 0);
    std::string foreign;
    if (Root()) {
        foreign = make(".kestrane-Other1", 120);
        ASSERT_EQ(::chown(foreign.c_str(), OtherUser, OtherGroup), 0);
    }

    EXPECT_EQ(File.RemoveStaleTemporaryFiles(), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& kept : {fresh, otherName, notOurs, folder})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_TRUE(IsLink(link));
    if (!foreign.empty()) {
        EXPECT_TRUE(std::filesystem::exists(foreign));
    }
}

// ---------------------------------------------------------------- 7: /dev/null

// A link to /dev/null is one of the files of the wrong kind in
// SettingsBadInput.SomethingElseInTheFilesPlaceIsNeverOpenedNorReplaced.

// ---------------------------------------------------------------- the save's statuses

TEST_F(Hardening, ReadOnlyMarksGiveReadOnlyAndOtherFailuresTheirReason) {
    WriteFile(Path, "[Kestrane]\n");
    ASSERT_EQ(::chmod(Path.c_str(), 0444), 0);
    SaveResult saved = File.Save(Settings{});
    EXPECT_EQ(saved.status, SaveStatus::ReadOnly);
    EXPECT_EQ(saved.reason, "The file is marked read-only");
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0555), 0);
    saved = File.Save(Settings{});
    EXPECT_EQ(saved.status, SaveStatus::ReadOnly);
    EXPECT_EQ(saved.reason, "Its folder is marked read-only");
    ASSERT_EQ(::chmod(Scratch.Path().c_str(), 0755), 0);

    saved = SettingsFile(Scratch.File("no-such-folder/KESTRANE.INI")).Save(Settings{});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.reason, "Its folder: No such file or directory");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(File.Save(Settings{}));
}

}  // namespace
}  // namespace kestrane
