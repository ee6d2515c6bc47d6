// The observing log's database: every field round trips, files that are
// not Kestrane's log are refused and left as they were, and writers that run
// at once, or are killed midway, lose nothing they were told was saved.
#include "observation_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forked_child.h"
#include "test_support.h"

namespace kestrane {
namespace {

Instant At(const UtcReading& utc) { return *InstantFromUtc(utc); }

LogEntry FullEntry() {
    LogEntry e;
    e.start = At({2026, 12, 22, 20, 42, 7.25});
    e.end = At({2026, 12, 22, 21, 5, 0});
    e.site = ObservingSite{35.68, 139.69};
    e.siteName = "Tōkyō roof";
    e.siteZone = "Asia/Tokyo";
    e.atStart = {290.1, 3.2, -1.5, 28.4, 14.6, 5.2, 0.998, 350.0, 253.0, -1.38, 23.4, -26.8};
    e.atEnd = LogNumbers{303.9, 3.2, -1.5, 28.4, 14.6, 5.2, 0.998, 350.1, 253.1, -1.38, 30.1, std::nullopt};
    e.fields.seeing = Seeing{SeeingScale::Pickering, 7};
    e.fields.transparency = "4/5";
    e.fields.instrument = "250 mm Newtonian";
    e.fields.apertureMillimetres = 250;
    e.fields.magnification = 320;
    e.fields.filters = "W25, W80A";
    e.fields.observer = "Jane Q. Public";
    e.fields.notes = "Syrtis Major sharp; \"Hellas\" bright, evening limb hazy";
    e.attachments = {"2026-12-22-2042UT-JQP.png", "2026-12-22-2042UT-JQP-2.jpg"};
    return e;
}

void ExpectSame(const LogEntry& a, const LogEntry& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.start.utc.year, b.start.utc.year);
    EXPECT_DOUBLE_EQ(SecondsBetween(a.start.tt, b.start.tt), 0);
    ASSERT_EQ(a.end.has_value(), b.end.has_value());
    if (a.end) {
        EXPECT_NEAR(SecondsBetween(a.end->tt, b.end->tt), 0, 1e-6);
    }
    ASSERT_EQ(a.site.has_value(), b.site.has_value());
    if (a.site) {
        EXPECT_DOUBLE_EQ(a.site->latitude, b.site->latitude);
        EXPECT_DOUBLE_EQ(a.site->eastLongitude, b.site->eastLongitude);
    }
    EXPECT_EQ(a.siteName, b.siteName);
    EXPECT_EQ(a.siteZone, b.siteZone);
    EXPECT_EQ(a.atStart, b.atStart);
    EXPECT_EQ(a.atEnd, b.atEnd);
    EXPECT_EQ(a.fields, b.fields);
    EXPECT_EQ(a.attachments, b.attachments);
}

class LogFile : public testing::Test {
protected:
    ScratchDirectory scratch;
    std::string path = scratch.File("observations.sqlite");
};

TEST_F(LogFile, EveryFieldRoundTripsAndEntriesComeBackByTheirStart) {
    auto log = ObservationLog::Open(path, true);
    ASSERT_TRUE(log) << log.reason();
    LogEntry full = FullEntry();
    LogEntry bare;
    bare.start = At({2026, 12, 21, 3, 0, 0});
    bare.atStart.centralMeridian = 12.5;
    const auto first = (*log)->Add(full), second = (*log)->Add(bare);
    ASSERT_TRUE(first && second);
    full.id = *first;
    bare.id = *second;

    const auto found = (*log)->Find(full.id);
    ASSERT_TRUE(found && found->has_value());
    ExpectSame(**found, full);
    const auto all = (*log)->List(std::nullopt, std::nullopt);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    ExpectSame((*all)[0], bare);  // the earlier start first
    ExpectSame((*all)[1], full);
    const auto range = (*log)->List(At({2026, 12, 22, 0, 0, 0}), At({2026, 12, 23, 0, 0, 0}));
    ASSERT_TRUE(range);
    ASSERT_EQ(range->size(), 1u);
    EXPECT_EQ(range->front().id, full.id);

    // Changed and removed; an id that is not there says so.
    full.fields.notes = "redrawn";
    full.attachments.pop_back();
    EXPECT_TRUE(*(*log)->Update(full));
    ExpectSame(**(*log)->Find(full.id), full);
    EXPECT_TRUE(*(*log)->Remove(bare.id));
    EXPECT_FALSE(*(*log)->Remove(bare.id));
    EXPECT_FALSE((*(*log)->Find(bare.id)).has_value());
    LogEntry ghost = full;
    ghost.id = 999;
    EXPECT_FALSE(*(*log)->Update(ghost));

    // Opened again, by another connection.
    log = ObservationLog::Open(path, false);
    ASSERT_TRUE(log) << log.reason();
    ASSERT_EQ((*log)->List(std::nullopt, std::nullopt)->size(), 1u);
}

TEST_F(LogFile, FilesThatAreNotKestranesLogAreRefusedAndLeftAsTheyWere) {
    // Another program's SQLite file, made by the sqlite3 tool.
    const std::string other = scratch.File("other.sqlite"), text = scratch.File("notes.txt");
    ASSERT_EQ(std::system(("sqlite3 '" + other + "' 'CREATE TABLE t(x); INSERT INTO t VALUES (1);'").c_str()), 0);
    WriteFile(text, "observations, by hand\n");
    // Kestrane's own, of a schema newer than this program knows.
    const std::string newer = scratch.File("newer.sqlite");
    ASSERT_TRUE(ObservationLog::Open(newer, true));
    ASSERT_EQ(std::system(("sqlite3 '" + newer + "' 'PRAGMA user_version=9;'").c_str()), 0);
    // And one the user marked read-only.
    const std::string readOnly = scratch.File("read-only.sqlite");
    ASSERT_TRUE(ObservationLog::Open(readOnly, true));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

    const struct {
        std::string path;
        const char* says;
        bool readable;  // opened to read, all the same
    } cases[] = {
        {other, "another program's SQLite file", false},
        {text, "not a SQLite file", false},
        {newer, "newer Kestrane", false},
        {readOnly, "read-only", true},
        {scratch.Path().string(), "not a regular file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = std::filesystem::is_regular_file(c.path) ? ReadFile(c.path) : "";
        const auto opened = ObservationLog::Open(c.path, true);
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.reason().find(c.says), std::string::npos) << opened.reason();
        EXPECT_EQ(ObservationLog::Open(c.path, false).ok(), c.readable);
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(c.path), before) << "left as it was";
        }
    }
    EXPECT_FALSE(ObservationLog::Open(scratch.File("missing.sqlite"), false)) << "nothing to read";
}

// Writers in processes of their own, all at once: every entry each was told
// was saved is there, and no other.
TEST_F(LogFile, TwentyWritersAtOnceLoseNothing) {
    constexpr int Writers = 20, Each = 10;
    ASSERT_TRUE(ObservationLog::Open(path, true));
    std::vector<std::unique_ptr<ForkedChild>> children;
    for (int w = 0; w < Writers; ++w) {
        children.push_back(std::make_unique<ForkedChild>());
        if (children.back()->IsChild()) {
            ForkedChild::DieWithParent();
            auto log = ObservationLog::Open(path, true);
            if (!log) ::_exit(2);
            for (int i = 0; i < Each; ++i) {
                LogEntry e;
                e.start = At({2026, 12, 22, 20, 0, 0});
                e.fields.notes = std::to_string(w) + "/" + std::to_string(i);
                if (!(*log)->Add(e)) ::_exit(3);
            }
            ::_exit(0);
        }
    }
    for (auto& child : children) {
        const int status = child->Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto all = (*ObservationLog::Open(path, false))->List(std::nullopt, std::nullopt);
    ASSERT_TRUE(all);
    std::set<std::string> notes;
    for (const LogEntry& e : *all) notes.insert(e.fields.notes);
    EXPECT_EQ(all->size(), static_cast<std::size_t>(Writers * Each));
    EXPECT_EQ(notes.size(), static_cast<std::size_t>(Writers * Each));
}

// A writer killed at any moment: SQLite's integrity check passes, and each
// entry whose id the writer was given is in the log.
TEST_F(LogFile, AWriterKilledMidwayLosesNoEntryItWasToldWasSaved) {
    ASSERT_TRUE(ObservationLog::Open(path, true));
    for (const int after : {3, 40}) {
        SCOPED_TRACE(after);
        int ids[2];
        ASSERT_EQ(::pipe(ids), 0);
        ForkedChild child;
        if (child.IsChild()) {
            ForkedChild::DieWithParent();
            ::close(ids[0]);
            auto log = ObservationLog::Open(path, true);
            if (!log) ::_exit(2);
            for (int i = 0;; ++i) {
                LogEntry e;
                e.start = At({2026, 12, 22, 20, 0, 0});
                e.fields.notes = std::string(2000, 'n');
                const auto id = (*log)->Add(e);
                if (!id) ::_exit(3);
                const std::string line = std::to_string(*id) + "\n";
                if (::write(ids[1], line.data(), line.size()) < 0) ::_exit(4);
            }
        }
        ::close(ids[1]);
        std::vector<std::int64_t> told;
        std::string pending;
        char buffer[256];
        while (static_cast<int>(told.size()) < after) {
            const ssize_t n = ::read(ids[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1))
                told.push_back(std::stoll(pending.substr(0, eol)));
        }
        ::kill(child.Pid(), SIGKILL);
        child.Wait();
        ::close(ids[0]);
        FILE* check = ::popen(("sqlite3 '" + path + "' 'PRAGMA integrity_check;'").c_str(), "r");
        ASSERT_NE(check, nullptr);
        char verdict[64] = {};
        ASSERT_NE(std::fgets(verdict, sizeof verdict, check), nullptr);
        ::pclose(check);
        EXPECT_EQ(std::string(verdict), "ok\n");
        auto log = ObservationLog::Open(path, true);
        ASSERT_TRUE(log) << log.reason();
        for (const std::int64_t id : told) EXPECT_TRUE((*(*log)->Find(id)).has_value()) << id;
    }
}

// A full disk (here the file size limit): the add is refused with the
// reason, what was saved stays, and the log takes entries again once there is room.
TEST_F(LogFile, AFullDiskRefusesTheAddAndKeepsWhatWasSaved) {
    auto log = ObservationLog::Open(path, true);
    ASSERT_TRUE(log);
    LogEntry e;
    e.start = At({2026, 12, 22, 20, 0, 0});
    e.fields.notes = "kept";
    const auto kept = (*log)->Add(e);
    ASSERT_TRUE(kept);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path) + std::filesystem::file_size(path + "-wal"));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    e.fields.notes = std::string(200000, 'x');
    const auto refused = (*log)->Add(e);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.reason().find(path), std::string::npos) << refused.reason();
    const auto all = (*log)->List(std::nullopt, std::nullopt);
    ASSERT_TRUE(all) << all.reason();
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->front().fields.notes, "kept");
    EXPECT_TRUE((*log)->Add(e)) << "room again";
}

}  // namespace
}  // namespace kestrane
