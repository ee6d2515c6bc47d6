#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <cstdio>
#include <string>

#include "cm_options.h"

using namespace kestrane;
#include "test_support.h"

namespace {

struct RunResult {
    int Status;
    std::string Out;
};

// Runs the real tool through the shell; stderr is folded into the output.
RunResult RunTool(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " KESTRANE_CM_PATH " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(KestraneCm, J2000Example) {
    const RunResult r = RunTool("--at '2000-01-01 12:00:00' --ut-offset 0 --classic");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out,
              "julian_day=2451545.000000\ncentral_meridian=69.796594\ndegrees_to_transit=290.203406\n"
              "transit_minutes=1190\nut_offset_hours=0\nut=2000-01-01 12:00:00\ntime_scale=exact\nframe=4\nicon=MARS04\n"
              "clock_text=Sat Jan 01 12:00:00 2000\nmeridian_text=Current Meridian....: 69.796594\xC2\xB0\n"
              "title=Mars C.M.=69.80\xC2\xB0\n");
}

TEST(KestraneCm, MachineTimeZoneNeverChangesTheReading) {
    const std::string args = "--at '1996-04-07 02:30:00' --ut-offset 5 --json";
    const RunResult utc = RunTool(args, "TZ=UTC");
    const RunResult newYork = RunTool(args, "TZ=America/New_York");
    ASSERT_EQ(utc.Status, 0) << utc.Out;
    EXPECT_EQ(utc.Out, newYork.Out);
    EXPECT_NE(utc.Out.find("\"clock_text\": \"Sun Apr 07 02:30:00 1996\""), std::string::npos) << utc.Out;
}

TEST(KestraneCm, ReadsTheSettingsFileAsTheProgramDoes) {
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI");
    WriteFile(ini, "[Kestrane]\nTimeZoneSelection=13\nDST_RB_Europe=1\nDST_RB_US=0\nRBNormal=0\n"
                   "IconTitle=~T~2 ~c\n");
    const RunResult r = RunTool("--ini " + ini + " --at '1997-07-01 20:00:00'");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_NE(r.Out.find("ut_offset_hours=-2\n"), std::string::npos) << r.Out;
    const RunResult templated = RunTool("--ini " + ini + " --at '1997-07-01 20:00:00' --template 'CM ~c\xC2\xB0!'");
    EXPECT_NE(templated.Out.find("\xC2\xB0!\n"), std::string::npos) << templated.Out;
    // A typed degree sign reaches the core as its one 8-bit byte, not as two characters.
    const RunResult json = RunTool("--at '1997-07-01 20:00:00' --template '\xC2\xB0~c\xC2\xB0' --json");
    EXPECT_NE(json.Out.find("\"title\": \"\xC2\xB0"), std::string::npos) << json.Out;
    EXPECT_EQ(ReadFile(ini).find("VersionMajor"), std::string::npos) << "the tool never writes";
}

// The value of key in key=value output, or "" when it is missing.
std::string Value(const std::string& out, const std::string& key) {
    const std::string lines = "\n" + out;
    const std::size_t at = lines.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 1;  // in out, which lacks the leading line break
    return out.substr(start, out.find('\n', start) - start);
}

TEST(KestraneCm, ComputersZoneReadsAtInThatZoneWithTZHonoured) {
    const struct {
        const char* zone;
        const char* at;
        const char* offset;
    } cases[] = {
        {"America/New_York", "2026-03-08 01:59:59", "5"},  {"America/New_York", "2026-03-08 03:00:00", "4"},
        {"America/New_York", "2026-11-01 00:59:59", "4"},  {"America/New_York", "2026-11-01 02:00:00", "5"},
        {"America/New_York", "2026-11-01 01:30:00", "4"},  // repeated hour: its first occurrence
        {"Europe/London", "2026-07-01 12:00:00", "-1"},     {"Asia/Kolkata", "2026-12-16 22:59:57", "-5.5"},
        {"Asia/Kathmandu", "2026-12-16 23:14:57", "-5.75"}, {"Australia/Adelaide", "2026-12-17 03:59:57", "-10.5"},
        {"UTC", "2026-12-16 17:29:57", "0"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunTool(std::string("--system-zone --at '") + c.at + "'", std::string("TZ=") + c.zone);
        ASSERT_EQ(r.Status, 0) << c.zone << " " << r.Out;
        EXPECT_EQ(Value(r.Out, "ut_offset_hours"), c.offset) << c.zone << " " << c.at;
    }
    // The same instant everywhere: one Julian day.
    const RunResult kolkata = RunTool("--system-zone --at '2026-12-16 22:59:57'", "TZ=Asia/Kolkata");
    const RunResult utc = RunTool("--system-zone --at '2026-12-16 17:29:57'", "TZ=UTC");
    EXPECT_EQ(Value(kolkata.Out, "julian_day"), Value(utc.Out, "julian_day"));
    // A zone counting leap seconds reads as its twin: the C library would
    // put it an hour and 27 s off.
    if (std::filesystem::exists("/usr/share/zoneinfo/right/Europe/Vienna")) {
        const RunResult right = RunTool("--system-zone --at '2026-12-16 18:29:57'", "TZ=right/Europe/Vienna");
        EXPECT_EQ(Value(right.Out, "ut_offset_hours"), "-1") << right.Out;
        EXPECT_EQ(Value(right.Out, "julian_day"), Value(utc.Out, "julian_day"));
    }
    // --ut-offset still decides.
    EXPECT_EQ(Value(RunTool("--system-zone --ut-offset 2 --at '2026-12-16 12:00:00'", "TZ=Asia/Kolkata").Out,
                    "ut_offset_hours"),
              "2");
}

TEST(KestraneCm, PreciseAddsTheObserversNumbers) {
    const RunResult r = RunTool("--precise --at '2026-12-16 17:29:57' --ut-offset 0");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(Value(r.Out, "ephemeris"), "precise");
    EXPECT_EQ(Value(r.Out, "central_meridian"), "284.519678");
    for (const char* key : {"sub_earth_latitude", "sub_solar_latitude", "sub_solar_longitude", "solar_longitude",
                            "phase_angle", "illuminated_fraction", "apparent_diameter", "distance_au",
                            "light_time_minutes", "north_pole_angle"}) {
        const std::string value = Value(r.Out, key);
        EXPECT_EQ(value.size() - value.find('.'), 7u) << key << "=" << value << ": six decimals";
    }
    const RunResult json = RunTool("--precise --json --at '2026-12-16 17:29:57' --ut-offset 0");
    EXPECT_NE(json.Out.find("\"ephemeris\": \"precise\""), std::string::npos) << json.Out;
    EXPECT_NE(json.Out.find("\"distance_au\": 1.04"), std::string::npos) << "a number, not a string: " << json.Out;
    EXPECT_EQ(Value(RunTool("--at '2026-12-16 17:29:57' --ut-offset 0 --classic").Out, "ephemeris"), "")
        << "the classic output stays as it was";
}

TEST(KestraneCm, PreciseWritesTheNumbersOfAnObservingLog) {
    // Every number of the log, readable in the lines and plain in JSON; the
    // site's only with a site.
    const std::string at = "--precise --at '2026-12-16 17:29:57' --ut-offset 0";
    const RunResult r = RunTool(at);
    ASSERT_EQ(r.Status, 0) << r.Out;
    for (const char* key : {"right_ascension", "declination", "elongation", "magnitude", "local_true_solar_time",
                            "defect_position_angle"})
        EXPECT_NE(Value(r.Out, key), "") << key;
    EXPECT_EQ(Value(r.Out, "mars_year"), "39");  // MY 39 began 2026-09-29
    EXPECT_TRUE(Value(r.Out, "elongation_side") == "morning" || Value(r.Out, "elongation_side") == "evening");
    EXPECT_EQ(Value(r.Out, "right_ascension_hms").size(), 11u) << r.Out;
    EXPECT_EQ(Value(r.Out, "altitude"), "") << "no site, no altitude";

    const RunResult site = RunTool(at + " --site 35.68,139.69 --json");
    ASSERT_EQ(site.Status, 0) << site.Out;
    for (const char* key : {"\"altitude\": ", "\"altitude_geometric\": ", "\"sun_altitude\": ",
                            "\"parallactic_angle\": ", "\"mars_year\": 39", "\"elongation_side\": \""})
        EXPECT_NE(site.Out.find(key), std::string::npos) << key << " in " << site.Out;
    EXPECT_EQ(site.Out.find("_hms"), std::string::npos) << "the readable forms stay out of JSON";

    // The settings' site serves when there is no --site.
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI");
    WriteFile(ini, "[Kestrane]\nSiteKnown=1\nSiteLatitude=3568\nSiteLongitude=13969\n");
    const RunResult fromFile = RunTool(at + " --ini " + ini);
    EXPECT_EQ(Value(fromFile.Out, "altitude"), Value(RunTool(at + " --site 35.68,139.69").Out, "altitude"));
}

TEST(KestraneCm, BadInputAndUnreadableTimesGetOneLineAndStatusTwo) {
    // A FIFO named as a POSIX rule in a zone folder of TZDIR's.
    ScratchDirectory planted;
    ASSERT_EQ(::mkfifo(planted.File("EST5").c_str(), 0600), 0);
    const std::string plantedFolder = planted.Path().string();
    // A whole zone file, version 1, of one type: 30 hours east of UTC, which no zone is.
    std::string farZone = std::string("TZif") + std::string(16, '\0');
    for (const int count : {0, 0, 0, 0, 1, 4}) farZone += std::string{'\0', '\0', '\0', static_cast<char>(count)};
    farZone += std::string{'\0', '\x01', '\xA5', '\xE0', '\0', '\0', 'F', 'A', 'R', '\0'};  // 108000 s
    WriteFile(planted.File("far.tzif"), farZone);
    const std::string farZonePath = planted.File("far.tzif");
    const struct {
        const char* arguments;
        std::string environment;
        const char* says;  // part of the line; "" where any line does
    } cases[] = {
        {"--at '2001-02-29 00:00:00'", "", ""},
        {"--at 'yesterday'", "", ""},
        {"--at '2000-01-01 24:00:00'", "", ""},
        {"--ut-offset five", "", ""},
        {"--ut-offset 1e999", "", ""},
        {"--ut-offset", "", ""},
        {"--ini /nonexistent/KESTRANE.INI", "", ""},
        {"--ini /tmp", "", ""},
        {"--ini '/nonexistent/two\nlines'", "", ""},
        {"--frobnicate", "", ""},
        {"''", "", "unknown option ''"},
        {"--system-zone --at '2026-03-08 02:30:00'", "TZ=America/New_York", "does not exist"},
        {"--transits 0 --system-zone --from '2026-03-08 02:30:00'", "TZ=America/New_York",
         "--from names a time that does not exist"},
        {"--system-zone --at '2026-12-16 12:00:00'", "TZ=Mars/Olympus_Mons", "Mars/Olympus_Mons"},
        {"--system-zone --at '2026-12-16 12:00:00'", "TZ=/etc/passwd", "not a zone file: /etc/passwd"},
        // The clock itself reads through TZ: refused before the C library opens a FIFO.
        {"--ut-offset 0", "TZ=/dev/stdin", "not a zone file"},
        {"--transits 0", "TZ=EST99", "neither a zone name nor a POSIX zone rule"},
        {"--system-zone --at '2026-12-16 12:00:00'", "TZ=" + farZonePath, "30 hours from UTC, more than any zone is"},
        // The C library looks under TZDIR for a file named as a rule first.
        {"--ut-offset 0", "timeout 30 env TZDIR=" + plantedFolder + " TZ=EST5", "TZ names no usable zone under TZDIR"},
        {"--precise --at '1899-12-31 23:59:59' --ut-offset 0", "", "1900 to 2100"},
        {"--precise --at '2101-01-01 00:00:00' --ut-offset 0", "", "1900 to 2100"},
        {"--precise --site 91,0", "", "--site needs LAT,LON"},
        {"--precise --site tokyo", "", "--site needs LAT,LON"},
        {"--classic --site 35.68,139.69", "", "add --precise"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunTool(c.arguments, c.environment);
        EXPECT_EQ(r.Status, 2) << c.arguments << ": " << r.Out;
        EXPECT_EQ(r.Out.rfind("kestrane-cm: ", 0), 0u) << r.Out;
        EXPECT_NE(r.Out.find(c.says), std::string::npos) << r.Out;
        EXPECT_EQ(r.Out.find('\n'), r.Out.size() - 1) << r.Out;
    }
    EXPECT_EQ(RunTool("--help").Status, 0);
}

// Under a file size limit the write of --ics fails, and says so: the tool is
// not killed midway, and its temporary file is gone.
TEST(KestraneCm, AnExportThatCannotBeWrittenWholeLeavesNothingBehind) {
    ScratchDirectory dir;
    const std::string ics = dir.File("plan.ics");
    const RunResult r = RunTool("--transits 290 --site 35.68,139.69 --days 30 --from '2026-12-01 12:00:00' --ut-offset -9 --ics " + ics,
                                "ulimit -f 1 &&");
    EXPECT_EQ(r.Status, 2) << r.Out;
    EXPECT_NE(r.Out.find("kestrane-cm: cannot write " + ics), std::string::npos) << r.Out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".kestrane-", 0), std::string::npos) << entry.path();
}

// --ini goes through the program's own load check: a file the program would
// refuse to read gets one line and status 2, and is never written.
TEST(KestraneCm, AFileTheProgramWouldNotReadIsRefused) {
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI");
    const struct {
        const char* shape;
        std::string contents;
        const char* says;
    } cases[] = {
        {"over 1 MiB", "[Kestrane]\n" + std::string(1 << 20, ';'), "Larger than the 1 MiB a settings file may have (1048587 bytes)"},
        {"UTF-32", std::string("\xFF\xFE\0\0[\0\0\0", 8), "UTF-32 text, which Kestrane cannot read"},
        {"UTF-16 without its mark", std::string("[\0K\0", 4),
         "UTF-16 text without a byte order mark, which Kestrane cannot read safely"},
    };
    for (const auto& c : cases) {
        WriteFile(ini, c.contents);
        const RunResult r = RunTool("--ini " + ini + " --at '2000-01-01 12:00:00'");
        EXPECT_EQ(r.Status, 2) << c.shape;
        EXPECT_EQ(r.Out, "kestrane-cm: cannot read settings file '" + ini + "': " + c.says + "\n") << c.shape;
        EXPECT_EQ(ReadFile(ini), c.contents) << "never written";
    }
    // A link to /dev/null is no settings file either.
    ::unlink(ini.c_str());
    ASSERT_EQ(::symlink("/dev/null", ini.c_str()), 0);
    EXPECT_EQ(RunTool("--ini " + ini).Out,
              "kestrane-cm: cannot read settings file '" + ini + "': Not a regular file (a character device)\n");
    // The default file in the working directory is checked the same way.
    EXPECT_EQ(RunTool("--at '2000-01-01 12:00:00'", "cd " + scratch.Path().string() + " &&").Status, 2);
}

TEST(KestraneCm, UtfSixteenFilesAreReadAsTheProgramReadsThem) {
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI");
    std::string bytes = "\xFF\xFE";
    for (const char c : std::string("[Kestrane]\r\nTimeZoneSelection=13\r\nIconTitle=~c\xB0!\r\n")) {
        bytes += c;
        bytes += '\0';
    }
    WriteFile(ini, bytes);
    const RunResult r = RunTool("--ini " + ini + " --at '1997-07-01 20:00:00'");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(Value(r.Out, "ut_offset_hours"), "-2");
    EXPECT_NE(Value(r.Out, "title").find("\xC2\xB0!"), std::string::npos) << r.Out;
}

TEST(KestraneCm, TextsFromTheFileShowControlCharactersAsEscapes) {
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI");
    WriteFile(ini, "[Kestrane]\nIconTitle=\x1B]0;pwned\x07 \x81\x9D\x7F ~C\n");
    const RunResult r = RunTool("--ini " + ini + " --at '2000-01-01 12:00:00' --ut-offset 0");
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(Value(r.Out, "title"), "\\x1B]0;pwned\\x07 \\x81\\x9D\\x7F 69.80\xC2\xB0");
    const RunResult json = RunTool("--ini " + ini + " --at '2000-01-01 12:00:00' --ut-offset 0 --json");
    // JSON escapes C0, DEL and the C1 controls alike: each steers a terminal.
    EXPECT_NE(json.Out.find("\"title\": \"\\u001b]0;pwned\\u0007 \\u0081\\u009d\\u007f 69.80\xC2\xB0\""),
              std::string::npos)
        << json.Out;
}

TEST(KestraneCm, OffsetsPrintInTheirShortestFormWithoutNegativeZero) {
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {{"-0", "0"}, {"0.1", "0.1"}, {"-0.1", "-0.1"}, {"5", "5"}, {"-5.75", "-5.75"},
                 {"23.999999", "23.999999"}, {"0.0000001", "0.0000001"}, {"+.5", "0.5"}};
    for (const auto& c : cases) {
        const std::string args = std::string("--at '2000-01-01 12:00:00' --ut-offset ") + c.given;
        EXPECT_EQ(Value(RunTool(args).Out, "ut_offset_hours"), c.shown) << c.given;
        EXPECT_NE(RunTool(args + " --json").Out.find(std::string("\"ut_offset_hours\": ") + c.shown + ","),
                  std::string::npos)
            << c.given;
    }
}

TEST(CmOptions, ValuesMayBeNegativeOrJoinedWithAnEqualsSign) {
    const Result<CmOptions> r = ParseCmOptions({"--ut-offset", "-13", "--template=~N", "--at=2026-12-16T23:59:59"});
    ASSERT_TRUE(r) << r.reason();
    EXPECT_EQ(*r->utOffset, -13.0);
    EXPECT_EQ(*r->titleTemplate, "~N");
    EXPECT_EQ(r->at->second, 59);
}

}  // namespace
