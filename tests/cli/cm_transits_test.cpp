// kestrane-cm --transits and --features: the planner's lines and JSON, the
// zone of the local readings, and every refusal with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane_cm.h"
#include "test_support.h"

namespace kestrane {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Transits : public ::testing::Test {
protected:
    CmResult Run(std::vector<std::string> arguments, const std::string& ini = "") {
        WriteFile(iniPath_, ini);
        arguments.insert(arguments.begin(), {"--ini", iniPath_});
        return RunKestraneCm(arguments, clock_);
    }
    ScratchDirectory scratch_;
    std::string iniPath_ = scratch_.File("KESTRANE.INI");
    FixedClock clock_{MakeCivilTime(2025, 1, 10, 0, 0, 0)};
};

TEST_F(Transits, LinesAndJsonForALongitudeAndAName) {
    const CmResult text = Run({"--transits", "290", "--ut-offset", "0"});  // from the clock
    ASSERT_EQ(text.status, 0) << text.err;
    const auto lines = Lines(text.out);
    ASSERT_EQ(lines.size(), 1u + 7u);  // a heading and a week of 1.0275-day turns
    EXPECT_EQ(lines[1], "2025-01-10 19:12:26 UT  2025-01-10 19:12:26 local");

    const CmResult json =
        Run({"--transits=Syrtis Major", "--from", "2025-01-10 00:00:00", "--ut-offset", "5", "--days", "1", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "[\n  {\"ut\": \"2025-01-10 19:12:26\", \"local\": \"2025-01-10 14:12:26\", "
                        "\"longitude\": 290.000000}\n]\n");
}

TEST_F(Transits, SiteFromTheSettingsOrTheCommandLine) {
    // New York in the settings (hundredths of a degree), Greenwich on the command line.
    const std::string ini = "[Kestrane]\nSiteKnown=1\nSiteLatitude=4071\nSiteLongitude=-7401\nSiteMinimumAltitude=20\n";
    const std::vector<std::string> week = {"--transits", "0", "--from", "2025-01-10 00:00:00", "--ut-offset", "0", "--json"};
    const CmResult fromFile = Run(week, ini);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_NE(fromFile.out.find("\"altitude\": "), std::string::npos);
    EXPECT_NE(fromFile.out.find("\"sun_altitude\": "), std::string::npos);

    auto withSite = week;
    withSite.insert(withSite.end(), {"--site", "51.48,-0.01"});
    const CmResult greenwich = Run(withSite, ini);
    EXPECT_NE(greenwich.out, fromFile.out);

    // Only the observable ones: each has a window, whenever its transit falls.
    auto observable = week;
    observable.insert(observable.end(), {"--observable", "--within", "30"});
    const CmResult some = Run(observable, ini);
    ASSERT_EQ(some.status, 0);
    EXPECT_NE(some.out.find("\"windows\": [{"), std::string::npos);
    EXPECT_EQ(some.out.find("\"windows\": []"), std::string::npos);
}

TEST_F(Transits, RefusesBadInputWithOneLineAndStatus2) {
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--transits", "Olympus"}, "no feature named 'Olympus'"},
        {{"--transits", "360.5"}, "from 0 to 360"},
        {{"--transits", "-1"}, "from 0 to 360"},
        {{"--transits", "10", "--days", "0"}, "1 to 366"},
        {{"--transits", "10", "--days", "367"}, "1 to 366"},
        {{"--transits", "10", "--days", "2.5"}, "1 to 366"},
        {{"--transits", "10", "--site", "95,10"}, "--site needs"},
        {{"--transits", "10", "--site", "north"}, "--site needs"},
        {{"--transits", "10", "--observable"}, "needs a site"},
        {{"--transits", "10", "--from", "2025-02-30 00:00:00"}, "--from needs"},
        {{"--transits", "10", "--from", "2101-01-01 00:00:00", "--ut-offset", "0"}, "1900 to 2100"},
        {{"--transits", "10", "--at", "2025-01-01 00:00:00"}, "use --from"},
        {{"--transits"}, "needs a value"},
        {{"--transits", "10", "--bogus"}, "unknown option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const CmResult r = Run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u);
    }
}

TEST_F(Transits, FeaturesListTheGazetteer) {
    const CmResult text = Run({"--features"});
    ASSERT_EQ(text.status, 0);
    EXPECT_GE(Lines(text.out).size(), 42u);
    EXPECT_NE(text.out.find("Syrtis Major           290 W    10\n"), std::string::npos);
    const CmResult json = Run({"--features", "--json"});
    EXPECT_NE(json.out.find("{\"name\": \"Solis Lacus\", \"longitude\": 90, \"latitude\": -28}"), std::string::npos);
}

// The computer's zone through the real tool: --from is a New York reading,
// and the local readings follow the change to summer time on 9 March 2025.
TEST(TransitsInTheComputersZone, LocalReadingsFollowSummerTime) {
    // In an empty folder, so the defaults stand in for a settings file.
    ScratchDirectory scratch;
    const std::string command = "cd '" + scratch.Path().string() + "' && TZ=America/New_York " KESTRANE_CM_PATH
                                " --transits 0 --days 3 --from '2025-03-08 00:00:00' --system-zone --json 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    ASSERT_EQ(::pclose(pipe), 0) << out;
    // EST (UT - 5) before the change, EDT (UT - 4) after it.
    EXPECT_NE(out.find("\"ut\": \"2025-03-08 09:36:37\", \"local\": \"2025-03-08 04:36:37\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"ut\": \"2025-03-10 10:52:35\", \"local\": \"2025-03-10 06:52:35\""), std::string::npos) << out;
}

}  // namespace
}  // namespace kestrane
