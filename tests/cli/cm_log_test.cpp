// kestrane-cm --log-add and --log-list: an entry's numbers are --precise's at
// the same moment, the list comes back as lines, JSON and CSV by its days,
// and bad input is refused with status 2 and the log left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kestrane_cm.h"
#include "log_fields.h"
#include "test_support.h"

namespace kestrane {
namespace {

// A value of kestrane-cm's key=value lines.
std::string Value(const std::string& out, const std::string& key) {
    // A key counts only at the start of a line, after a newline or at the start of the text. Thus
    // "altitude" does not match inside "sun_altitude=", nor "central_meridian" inside
    // "end_central_meridian=". The + 1 steps over the newline that was matched.
    const std::size_t at = out.find("\n" + key + "=") != std::string::npos ? out.find("\n" + key + "=") + 1
                           : out.rfind(key + "=", 0) == 0                     ? 0
                                                                              : std::string::npos;
    // A missing key gives an empty text, which the tests look for before they convert it.
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size() + 1;
    // On a last line without a newline the count becomes huge, and substr cuts it at the end of
    // the text.
    return out.substr(from, out.find('\n', from) - from);
}

// Gives each test its own folder, settings, log path and clock, since GoogleTest builds a new
// fixture object per test. Entries and their ids therefore start afresh every time, and tests may
// rely on the first entry having id 1.
class LogCommands : public testing::Test {
protected:
    CmResult Run(std::vector<std::string> arguments) {
        // Here --ini comes last, so the arguments must end in a complete option: one left without
        // its value would have --ini as the next word.
        arguments.insert(arguments.end(), {"--ini", ini});
        return RunKestraneCm(arguments, clock);
    }
    // The log's CSV, to see that a refusal changed nothing.
    std::string Listed() { return Run({"--log-list", "--csv", "--log", log}).out; }

    // Must stay declared before ini and log, whose initializers ask it for their paths.
    ScratchDirectory scratch;
    std::string ini = scratch.File("KESTRANE.INI");
    std::string log = scratch.File("log/observations.sqlite");
    // Later than the 20:42 and 20:50 starts used below, but five minutes before the 21:05 end that
    // the first test expects to be accepted.
    FixedClock clock{MakeCivilTime(2026, 12, 22, 21, 0, 0)};

    void SetUp() override {
        // Row 0 without daylight saving makes local time equal to UT, so a moment given with --at
        // can be compared unchanged with the entry's "ut".
        WriteFile(ini, "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nTimeZoneSelection=0\nDaylightSavingsTime=0\n");
    }
};

TEST_F(LogCommands, AnEntrysNumbersArePrecisesAtTheSameMoment) {
    const std::string at = "2026-12-22 20:42:00";
    const CmResult added = Run({"--log-add", "--at", at, "--until", "2026-12-22 21:05:00", "--site", "35.68,139.69",
                                "--seeing", "Pickering 7", "--observer", "Jane", "--log", log});
    ASSERT_EQ(added.status, 0) << added.err;
    const CmResult precise = Run({"--precise", "--at", at, "--site", "35.68,139.69"});
    ASSERT_EQ(precise.status, 0);
    for (const char* key : {"central_meridian", "sub_earth_latitude", "sub_solar_latitude", "solar_longitude",
                            "apparent_diameter", "phase_angle", "illuminated_fraction", "north_pole_angle",
                            "defect_position_angle", "magnitude", "altitude", "sun_altitude"}) {
        SCOPED_TRACE(key);
        // Kept as text because the tolerance comes from the decimals --precise printed: "12.34"
        // has two, which allows 0.51 * 0.01 + 0.000001 = 0.005101, just over half a unit of the
        // last place.
        const std::string logged = Value(added.out, key), shown = Value(precise.out, key);
        // Both checks must stop the test, because std::stod throws on an empty text.
        ASSERT_FALSE(logged.empty());
        ASSERT_FALSE(shown.empty());
        // --precise rounds to its decimals; the log keeps every digit.
        EXPECT_NEAR(std::stod(logged), std::stod(shown), 1e-6 + 0.51 * std::pow(10.0, -(static_cast<double>(shown.size() - shown.find('.') - 1))));
    }
    EXPECT_EQ(Value(added.out, "ut"), at) << "read in the settings' zone, Greenwich";
    EXPECT_EQ(Value(added.out, "until"), "2026-12-22 21:05:00");
    EXPECT_NE(Value(added.out, "end_central_meridian"), "") << "the numbers at the end too";
    EXPECT_EQ(Value(added.out, "seeing"), "Pickering 7");
}

TEST_F(LogCommands, TheListComesBackByItsDaysAsLinesJsonAndCsv) {
    // Added in order of time, so they get ids 1, 2 and 3. Two of them lie close to midnight, on
    // either side of the end of the 21st.
    for (const char* at : {"2026-12-20 22:00:00", "2026-12-21 23:30:00", "2026-12-22 01:15:00"})
        ASSERT_EQ(Run({"--log-add", "--at", at, "--notes", std::string("at ") + at, "--log", log}).status, 0);
    // The same day at both ends must still cover that whole day: 23:30 on the 21st is listed,
    // 01:15 on the 22nd is not.
    const CmResult json = Run({"--log-list", "--from", "2026-12-21", "--to", "2026-12-21", "--json", "--log", log});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"ut\": \"2026-12-21 23:30:00\""), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("2026-12-20 22:00"), std::string::npos) << "before --from";
    EXPECT_EQ(json.out.find("2026-12-22 01:15"), std::string::npos) << "after --to's day";
    // The only entry listed keeps id 2 from the log; a filtered list is not numbered anew.
    EXPECT_EQ(json.out.rfind("[\n  {\"id\": 2, ", 0), 0u) << json.out;
    const CmResult lines = Run({"--log-list", "--log", log});
    // Three entries make three newlines, so the plain list has one line per entry and no heading,
    // and a note may not add a line.
    EXPECT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 3);
    // The export goes back through the program's own CSV reader, so a change to either that the
    // other does not follow shows here.
    const auto csv = ReadLogCsv(Listed());
    ASSERT_TRUE(csv) << csv.reason();
    ASSERT_EQ(csv->size(), 3u);
    EXPECT_EQ(csv->back().fields.notes, "at 2026-12-22 01:15:00");
    // A log not made yet lists nothing.
    const CmResult none = Run({"--log-list", "--json", "--log", scratch.File("none.sqlite")});
    EXPECT_EQ(none.status, 0);
    // Even without a log the output is a complete JSON array, so a reader needs no special case.
    EXPECT_EQ(none.out, "[]\n");
}

TEST_F(LogCommands, BadInputIsRefusedWithStatusTwoAndTheLogAsItWas) {
    // One good entry first, so that the listing compared below has something to lose.
    ASSERT_EQ(Run({"--log-add", "--at", "2026-12-22 20:42:00", "--log", log}).status, 0);
    const std::string before = Listed();
    WriteFile(scratch.File("notes.txt"), "not a log\n");
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--seeing", "P11", "--log", log}, "off its scale"},
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--seeing", "good", "--log", log}, "names no scale"},
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--attach", scratch.File("missing.png"), "--log", log}, "cannot attach"},
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--until", "2026-12-22 20:40:00", "--log", log}, "must end after"},
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--magnification", "0", "--log", log}, "--magnification"},
        {{"--log-add", "--at", "2150-01-01 00:00:00", "--log", log}, "1900 to 2100"},
        {{"--log-add", "--log", log}, "needs the moment"},
        {{"--log-list", "--csv", "out.csv", "--log", log}, "no file name"},
        {{"--log-list", "--at", "2026-12-22 00:00:00", "--log", log}, "use --from"},
        {{"--seeing", "A2"}, "goes with --log-add"},
        {{"--log-add", "--log-list"}, "give one"},
        {{"--log-add", "--at", "2026-12-22 20:50:00", "--log", scratch.File("notes.txt")}, "not a SQLite file"},
    };
    // Most cases are a good command with one thing wrong, so the expected words can come only from
    // that. The log is listed again after each one, so an entry written in spite of a refusal is
    // reported under the case that wrote it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const CmResult r = Run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Listed(), before);
    }
    // Listed() reads the fixture's log and would not notice damage to the text file passed as
    // --log, so that file is compared by itself.
    EXPECT_EQ(ReadFile(scratch.File("notes.txt")), "not a log\n");
}

// An entry's observing form, by its id, as PDF or SVG; an id the log does
// not hold is refused with status 2 and no file.
TEST_F(LogCommands, AnEntrysFormIsWrittenByItsId) {
    ASSERT_EQ(Run({"--log-add", "--at", "2026-12-22 20:42:00", "--notes", "for the form", "--log", log}).status, 0);
    // The same command gets only a different file name, so the ending decides between PDF and SVG.
    const std::string pdf = scratch.File("form.pdf"), svg = scratch.File("form.svg");
    const CmResult written = Run({"--log-form", "1", "--output", pdf, "--log", log});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
    ASSERT_EQ(Run({"--log-form", "1", "--output", svg, "--log", log}).status, 0);
    EXPECT_NE(ReadFile(svg).find("for the form"), std::string::npos) << "the notes on the form";
    // An id not in the log, an id that is no number, and no --output at all. The first two name
    // x.pdf, which must not exist afterwards, not even empty.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--log-form", "7", "--output", scratch.File("x.pdf"), "--log", log},
                                                 std::vector<std::string>{"--log-form", "one", "--output", scratch.File("x.pdf"), "--log", log},
                                                 std::vector<std::string>{"--log-form", "1", "--log", log}}) {
        const CmResult r = Run(bad);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_FALSE(std::filesystem::exists(scratch.File("x.pdf")));
    }
}

}  // namespace
}  // namespace kestrane
