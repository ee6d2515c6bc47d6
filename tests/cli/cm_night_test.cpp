// kestrane-cm --night: the night it picks by default and its summary; --ics
// and --csv on the planner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kestrane_cm.h"
#include "mars_features.h"
#include "night_summary.h"
#include "night_view.h"
#include "test_support.h"

namespace kestrane {
namespace {

CmResult RunAt(std::vector<std::string> arguments, const CivilTime& now) {
    FixedClock clock(now);
    ScratchDirectory dir;
    WriteFile(dir.File("KESTRANE.INI"), "");
    arguments.insert(arguments.begin(), {"--ini", dir.File("KESTRANE.INI")});
    return RunKestraneCm(arguments, clock);
}

std::string DateOf(const CmResult& r) {
    const std::size_t at = r.out.find("\"date\": \"");
    return at == std::string::npos ? r.err : r.out.substr(at + 9, 10);
}

// The night in progress until the Sun rises, then the coming one; in polar
// night, the whole morning still belongs to the night before.
TEST(NightByDefault, IsTheNightInProgressOrComing) {
    struct Case {
        const char* site;
        const char* offset;
        CivilTime now;  // local
        const char* night;
    };
    const std::vector<Case> cases = {
        {"35.68,139.69", "-9", MakeCivilTime(2026, 12, 22, 20, 0, 0), "2026-12-22"},  // evening
        {"35.68,139.69", "-9", MakeCivilTime(2026, 12, 23, 3, 0, 0), "2026-12-22"},   // before dawn
        {"35.68,139.69", "-9", MakeCivilTime(2026, 12, 23, 6, 47, 0), "2026-12-22"},  // sunrise 06:47:51
        {"35.68,139.69", "-9", MakeCivilTime(2026, 12, 23, 6, 48, 0), "2026-12-23"},
        {"35.68,139.69", "-9", MakeCivilTime(2026, 12, 23, 11, 59, 59), "2026-12-23"},
        {"69.65,18.96", "-1", MakeCivilTime(2026, 12, 23, 11, 0, 0), "2026-12-22"},   // polar night
        {"69.65,18.96", "-1", MakeCivilTime(2026, 6, 22, 3, 0, 0), "2026-06-22"},     // polar day
    };
    for (const Case& c : cases) {
        const CmResult r = RunAt({"--night", "--site", c.site, "--ut-offset", c.offset, "--json"}, c.now);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(DateOf(r), c.night) << c.site << " " << c.now.day << " " << c.now.hour << ":" << c.now.minute;
    }
}

// The site's zone: the night from its noon, its local times and "zone" in
// JSON; and the Sun's limit for the observable spans.
TEST(NightInTheSitesZone, ZoneAndSunLimitFromTheCommandLine) {
    const CivilTime now = MakeCivilTime(2027, 2, 19, 12, 0, 0);
    const CmResult tokyo = RunAt({"--night", "2027-02-19", "--site", "35.68,139.77", "--zone", "Asia/Tokyo"}, now);
    ASSERT_EQ(tokyo.status, 0) << tokyo.err;
    EXPECT_NE(tokyo.out.find("noon to noon in Asia/Tokyo"), std::string::npos) << tokyo.out;
    EXPECT_NE(tokyo.out.find("Sunset             2027-02-19 08:25:57 UT  17:25:57 local"), std::string::npos) << tokyo.out;
    const CmResult json = RunAt({"--night", "2027-02-19", "--site", "35.68,139.77", "--zone", "Asia/Tokyo", "--json"}, now);
    EXPECT_NE(json.out.find("\"zone\": \"Asia/Tokyo\""), std::string::npos) << json.out;
    // Without a zone the night is cut at local mean noon: still the evening of the 19th.
    const CmResult meanTime = RunAt({"--night", "2027-02-19", "--site", "35.68,139.77", "--ut-offset", "0", "--json"}, now);
    EXPECT_NE(meanTime.out.find("\"set\": \"2027-02-19 08:25:57\""), std::string::npos) << meanTime.out;
    EXPECT_NE(meanTime.out.find("\"zone\": null"), std::string::npos);

    // A higher Sun limit opens the spans earlier in the evening.
    const auto firstSpan = [&](const char* limit) {
        const CmResult r = RunAt({"--night", "2027-02-19", "--site", "35.68,139.77", "--zone", "Asia/Tokyo", "--min-altitude",
                                  "0", "--sun-limit", limit, "--json"},
                                 now);
        const std::size_t at = r.out.find("\"observable\": [\n   {\"from\": \"");
        return at == std::string::npos ? r.out + r.err : r.out.substr(at + 27, 19);
    };
    EXPECT_LT(firstSpan("10"), firstSpan("-6"));
    EXPECT_LT(firstSpan("-6"), firstSpan("-18"));

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--night", "--site", "35,139", "--zone", "Asia/Nowhere"},
          {"--night", "--site", "35,139", "--zone", "../../etc/passwd"},
          {"--night", "--site", "35,139", "--zone", "Asia/Tokyo", "--ut-offset", "-9"},
          {"--night", "--site", "35,139", "--sun-limit", "11"},
          {"--night", "--site", "35,139", "--sun-limit", "-19"}}) {
        const CmResult r = RunAt(bad, now);
        EXPECT_EQ(r.status, 2) << bad.back();
        EXPECT_NE(r.err.find("kestrane-cm: "), std::string::npos) << r.err;
    }
}

// The text opens with the summary Mars Now shows of the same night, word for
// word: polar day and night read the same in both.
TEST(NightText, OpensWithTheSummaryMarsNowShows) {
    const struct {
        const char* site;
        ObservingSite at;
        LocalDate date;
    } cases[] = {
        {"69.65,18.96", {69.65, 18.96}, {2026, 6, 21}},     // polar day
        {"69.65,18.96", {69.65, 18.96}, {2026, 12, 22}},    // polar night
        {"-77.85,166.67", {-77.85, 166.67}, {2025, 3, 15}}, // Mars never rises
    };
    for (const auto& c : cases) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.date.year, c.date.month, c.date.day);
        const CmResult r = RunAt({"--night", date, "--site", c.site, "--ut-offset", "0", "--target", "Syrtis Major"},
                                 MakeCivilTime(2026, 1, 1, 0, 0, 0));
        ASSERT_EQ(r.status, 0) << r.err;
        NightRequest request;
        request.date = c.date;
        request.site = c.at;
        request.target = FeatureTarget{FindFeature("Syrtis Major")->westLongitude, 30};
        const SiteZones zones = ZonesOfSite(c.at, std::nullopt, Zone::FixedOffset(0));
        const Result<NightView> view = ViewNight(request, zones);
        ASSERT_TRUE(view) << view.reason();
        const std::string summary = NightSummaryLines(SummarizeNight(view->night, zones.shown, "Syrtis Major"));
        const std::size_t firstLineEnd = r.out.find('\n');
        EXPECT_EQ(r.out.substr(firstLineEnd + 1, summary.size() + 1), summary + "\n") << r.out;
    }
}

CmResult RunWithSettings(const std::string& ini, std::vector<std::string> arguments, const CivilTime& now) {
    FixedClock clock(now);
    ScratchDirectory dir;
    WriteFile(dir.File("KESTRANE.INI"), ini);
    arguments.insert(arguments.begin(), {"--ini", dir.File("KESTRANE.INI")});
    return RunKestraneCm(arguments, clock);
}

// The settings' SiteZone is the settings' site's: an offset given for the
// run wins, and a zone that cannot be read is said, not silently dropped.
TEST(NightInTheSitesZone, TheSettingsSiteZoneYieldsToTheRunsOwnOffsetAndSaysWhenItCannotBeRead) {
    const std::string site = "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nPreciseEphemeris=1\nSiteKnown=1\n"
                             "SiteLatitude=3568\nSiteLongitude=13977\n";
    const CivilTime now = MakeCivilTime(2027, 2, 19, 12, 0, 0);
    const CmResult own = RunWithSettings(site + "SiteZone=Asia/Tokyo\n", {"--night", "2027-02-19", "--json"}, now);
    EXPECT_NE(own.out.find("\"zone\": \"Asia/Tokyo\""), std::string::npos) << own.out << own.err;
    const CmResult offset =
        RunWithSettings(site + "SiteZone=Asia/Tokyo\n", {"--night", "2027-02-19", "--ut-offset", "0"}, now);
    EXPECT_NE(offset.out.find("Sunset             2027-02-19 08:25:57 UT  08:25:57 local"), std::string::npos)
        << offset.out;
    const CmResult unreadable = RunWithSettings(site + "SiteZone=Mars/Olympus\n", {"--night", "2027-02-19"}, now);
    EXPECT_EQ(unreadable.status, 0);
    EXPECT_NE(unreadable.err.find("kestrane-cm: note: the settings' SiteZone: the time zone 'Mars/Olympus' cannot be read"),
              std::string::npos)
        << unreadable.err;
    EXPECT_NE(unreadable.out.find("local mean noon to noon"), std::string::npos);
}

TEST(TransitsIcs, WritesOneEventPerWindowAndReplacesTheFile) {
    ScratchDirectory dir;
    const std::string ics = dir.File("plan.ics");
    WriteFile(ics, "old");
    const CmResult r = RunAt({"--transits", "Syrtis Major", "--from", "2026-12-20 12:00:00", "--days", "3", "--site",
                            "35.68,139.69", "--ut-offset", "-9", "--within", "30", "--ics", ics},
                           MakeCivilTime(2026, 12, 17, 9, 41, 57));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = ReadFile(ics);
    std::size_t events = 0, windows = 0;
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos; at = text.find("BEGIN:VEVENT", at + 1))
        ++events;
    for (std::size_t at = r.out.find("    window "); at != std::string::npos; at = r.out.find("    window ", at + 1))
        ++windows;
    EXPECT_EQ(events, 3u);
    EXPECT_EQ(events, windows);
    // The fixed clock reads UTC-less local time, taken in the plan's zone (UTC+9).
    EXPECT_NE(text.find("DTSTAMP:20261217T004157Z"), std::string::npos) << text;
}

// A calendar or a CSV with nothing in it is not written: one line says why
// and when the next window comes, and a file already there stays as it was.
TEST(TransitsExports, NothingToWriteLeavesNoFileAndSaysWhenTheNextWindowComes) {
    const std::string next = "no window within \u00B120\u00B0 in the next 30 days; the next is on 3 September, 00:37\u201301:12\n";
    for (const char* option : {"--ics", "--csv"}) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(option) + (existing ? " over a file" : ""));
            ScratchDirectory dir;
            const std::string path = dir.File("plan");
            if (existing) WriteFile(path, "kept");
            const CmResult r = RunAt({"--transits", "290", "--from", "2026-06-20 12:00:00", "--days", "30", "--site",
                                      "69.65,18.96", "--ut-offset", "-1", "--within", "20", "--observable", option, path},
                                     MakeCivilTime(2026, 6, 20, 12, 0, 0));
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "kestrane-cm: " + path + " not written: " + next);
            EXPECT_NE(r.out.find("\nNo window within"), std::string::npos) << r.out;
            if (existing) {
                EXPECT_EQ(ReadFile(path), "kept");
            } else {
                EXPECT_FALSE(std::filesystem::exists(path));
            }
        }
    }
    // Listed transits without a window still go into a CSV, never into a calendar.
    ScratchDirectory dir;
    const CmResult csv = RunAt({"--transits", "290", "--from", "2026-06-20 12:00:00", "--days", "3", "--site", "69.65,18.96",
                                "--ut-offset", "-1", "--csv", dir.File("plan.csv")},
                               MakeCivilTime(2026, 6, 20, 12, 0, 0));
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("plan.csv")));
}

}  // namespace
}  // namespace kestrane
