// kestrane-cm against tests/golden/cm_cases.jsonl: every case run as its own
// process in an empty working directory, compared byte for byte.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "golden_support.h"
#include "test_support.h"

namespace {

struct Outcome {
    int Status = -1;
    std::string Stdout;
    std::string Stderr;
};

// The sanitizer builds read their options from the environment; they change nothing the tool prints.
std::vector<std::string> Environment(const golden::CmCase& c) {
    std::map<std::string, std::string> env = {{"TZ", "UTC"}};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env[name] = value;
    for (const auto& [key, value] : c.Env) env[key] = value;
    std::vector<std::string> list;
    for (const auto& [key, value] : env) list.push_back(key + "=" + value);
    return list;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

Outcome RunCase(const golden::CmCase& c) {
    ScratchDirectory scratch;
    const std::string work = scratch.File("work");
    ::mkdir(work.c_str(), 0755);
    std::vector<std::string> args = {KESTRANE_CM_PATH};
    for (const std::string& arg : c.Args) {
        if (arg == "@INI" && c.Ini) {
            const std::string ini = scratch.File("KESTRANE.INI");
            golden::WriteBytes(ini, *c.Ini);
            args.push_back("--ini");
            args.push_back(ini);
        } else {
            args.push_back(arg);
        }
    }
    std::vector<std::string> env = Environment(c);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    // Close-on-exec, so a child started meanwhile by the other worker holds no end of these.
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t child = 0;
    const bool spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Outcome outcome;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.Stdout, &outcome.Stderr};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[i]->append(chunk, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    if (spawned) ::waitpid(child, &status, 0);
    outcome.Status = spawned && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

const std::vector<golden::CmCase>& AllCases() {
    static const auto cases = golden::ParseCmCases(golden::ReadBytes(golden::Directory() + "/cm_cases.jsonl"));
    return cases;
}

// A case's group is its name up to the first dash: date, zone, dst, title, ...
std::string GroupOf(const golden::CmCase& c) { return c.Name.substr(0, c.Name.find('-')); }

std::vector<std::string> Groups() {
    std::vector<std::string> groups;
    for (const auto& c : AllCases())
        if (std::find(groups.begin(), groups.end(), GroupOf(c)) == groups.end()) groups.push_back(GroupOf(c));
    return groups;
}

class GoldenCm : public testing::TestWithParam<std::string> {};

TEST_P(GoldenCm, PrintsWhatItPrintedBefore) {
    std::vector<const golden::CmCase*> cases;
    for (const auto& c : AllCases())
        if (GroupOf(c) == GetParam()) cases.push_back(&c);
    ASSERT_FALSE(cases.empty());

    // Two at a time: one process per case is most of the run time.
    std::vector<Outcome> outcomes(cases.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < cases.size(); i = next++) outcomes[i] = RunCase(*cases[i]);
    };
    std::thread helper(worker);
    worker();
    helper.join();

    int failures = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 20; ++i) {
        const golden::CmCase& c = *cases[i];
        const Outcome& got = outcomes[i];
        if (got.Status == c.Status && got.Stdout == c.Stdout && got.Stderr == c.Stderr) continue;
        ++failures;
        ADD_FAILURE() << "case " << c.Name << "\n  status " << got.Status << ", was " << c.Status
                      << "\n  stdout " << got.Stdout << "  was    " << c.Stdout << "\n  stderr " << got.Stderr
                      << "  was    " << c.Stderr;
    }
}

INSTANTIATE_TEST_SUITE_P(golden, GoldenCm, testing::ValuesIn(Groups()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
