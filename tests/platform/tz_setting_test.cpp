// The TZ setting is checked before the C library reads it: zone names and
// files that are whole zone files, and POSIX rules, pass; anything else is
// refused with the reason, and nothing blocks on a FIFO or a device.
#include "tz_setting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "test_support.h"

namespace kestrane {
namespace {

// TZ (or TZDIR) for the check alone: the C library must not read these (a FIFO would hang it).
class TzVariable {
public:
    explicit TzVariable(const std::string& value, const char* name = "TZ") : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~TzVariable() {
        if (previous_) ::setenv(name_, previous_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// A version 1 zone file of UTC with one leap second, as the zones under right/ have them.
std::string ZoneFileWithALeapSecond() {
    std::string file = std::string("TZif") + '\0' + std::string(15, '\0');
    for (const int count : {0, 0, 1, 0, 1, 4}) file += std::string{0, 0, 0, static_cast<char>(count)};  // ut, std, leap, time, type, char
    file += std::string(6, '\0') + std::string("UTC") + '\0';  // the one type, its name
    file += std::string{0x04, static_cast<char>(0xB2), 0x58, 0x00} + std::string{0, 0, 0, 1};  // 1972-07-01, +1 s
    return file;
}

TEST(TzSetting, AcceptsZonesAndRulesAndRefusesTheRest) {
    ScratchDirectory scratch;
    // A real zone file, cut short: it begins like one and is not one.
    std::ifstream tokyo("/usr/share/zoneinfo/Asia/Tokyo", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(tokyo)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 60u);
    const std::string cut = scratch.File("cut"), fifo = scratch.File("fifo"), copy = scratch.File("copy");
    WriteFile(cut, whole.substr(0, 60));
    WriteFile(copy, whole);
    // Whole but for its later parts, which the C library reads: read as UTC, without a word, if let in.
    const std::size_t second = whole.find("TZif", 4);
    ASSERT_NE(second, std::string::npos);
    const std::string firstOnly = scratch.File("first-only"), halfSecond = scratch.File("half-second"),
                      noFooterEnd = scratch.File("no-footer-end"), badFooter = scratch.File("bad-footer");
    WriteFile(firstOnly, whole.substr(0, second));
    WriteFile(halfSecond, whole.substr(0, second + (whole.size() - second) / 2));
    WriteFile(noFooterEnd, whole.substr(0, whole.size() - 1));
    WriteFile(badFooter, whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1) + "JST-9,M13.1.0,M1.1.0\n");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const struct {
        std::string tz;
        const char* refusal;  // none when accepted
    } cases[] = {
        {"", nullptr},
        {"UTC", nullptr},
        {"America/New_York", nullptr},
        {":Asia/Kathmandu", nullptr},
        {"/usr/share/zoneinfo/Asia/Tokyo", nullptr},
        {copy, nullptr},
        {"EST5EDT", nullptr},
        {"UTC0", nullptr},
        {"<+0545>-5:45", nullptr},
        {"EST5EDT,M3.2.0,M11.1.0", nullptr},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", nullptr},
        {"garbage", "does not know: garbage"},
        {"Mars/Olympus_Mons", "does not know"},
        {"../../etc/passwd", "does not know"},
        {"/etc/passwd", "not a zone file"},
        {"/dev/null", "not a zone file"},
        {fifo, "not a zone file"},
        {cut, "cut short"},
        {firstOnly, "cut short"},
        {halfSecond, "cut short"},
        {noFooterEnd, "cut short"},
        {badFooter, "rule is not one"},
        {"EST99", "neither a zone name nor a POSIX zone rule"},
        {"EST5EDT,M3.2.0", "neither"},
        {"E5", "neither"},
        // Rules whose numbers are out of their ranges, which the C library
        // would read as something else (summer time in December).
        {"EST5EDT,M3.2.0,M13.1.0", "TZ"},
        {"EST5EDT,M3.6.0,M11.1.0", "TZ"},
        {"EST5EDT,M3.2.7,M11.1.0", "TZ"},
        {"EST5EDT,M0.2.0,M11.1.0", "TZ"},
        {"EST5EDT,J0,J300", "TZ"},
        {"EST5EDT,J366,J1", "TZ"},
        {"EST5EDT,366,1", "TZ"},
        {"EST5EDT,M3.2.0/168,M11.1.0", "TZ"},
        {"EST5EDT,M3.2,M11.1.0", "TZ"},
        {"EST5EDT,M3.2.0x,M11.1.0", "TZ"},
        {"EST5EDT,,M11.1.0", "TZ"},
        {std::string(300, 'A') + "5", "too long"},
        // ... and the tz database's own forms, which it accepts.
        {"IST-2IDT,M3.4.4/26,M10.5.0", nullptr},
        {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", nullptr},
        {"EST5EDT,J60,J300", nullptr},
        {"EST5EDT,59,300/1:30", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const TzVariable scope(c.tz);
        const std::optional<std::string> problem = UnusableTimeZoneSetting();
        ASSERT_EQ(problem.has_value(), c.refusal != nullptr) << problem.value_or("");
        if (c.refusal) {
            EXPECT_NE(problem->find(c.refusal), std::string::npos) << *problem;
        }
    }
}

// The leap-second zones of right/ are read as their twins without them:
// the C library reads them 27 s behind UTC (and here, with the wrong offset).
TEST(TzSetting, ALeapSecondZoneIsReadAsItsTwinOrRefused) {
    ScratchDirectory zones;
    std::filesystem::create_directories(zones.Path() / "right");
    std::ifstream tokyo("/usr/share/zoneinfo/Asia/Tokyo", std::ios::binary);
    const std::string plain((std::istreambuf_iterator<char>(tokyo)), std::istreambuf_iterator<char>());
    WriteFile(zones.File("Test"), plain);
    WriteFile(zones.File("right/Test"), ZoneFileWithALeapSecond());
    WriteFile(zones.File("right/Lonely"), ZoneFileWithALeapSecond());
    WriteFile(zones.File("Leaping"), ZoneFileWithALeapSecond());
    const TzVariable dir(zones.Path().string(), "TZDIR");
    const struct {
        std::string tz;
        std::optional<std::string> twin;
        bool refused;
    } cases[] = {
        {"right/Test", "Test", true},
        {":right/Test", ":Test", true},
        {zones.File("right/Test"), zones.File("Test"), true},
        {"right/Lonely", std::nullopt, true},  // no twin
        {"Leaping", std::nullopt, true},       // not under right/
        {"Test", std::nullopt, false},
        {"EST5EDT", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const TzVariable scope(c.tz);
        EXPECT_EQ(LeapSecondFreeTwinOfSetting(), c.twin);
        const std::optional<std::string> problem = UnusableTimeZoneSetting();
        ASSERT_EQ(problem.has_value(), c.refused);
        if (c.refused) {
            EXPECT_NE(problem->find("leap seconds"), std::string::npos) << *problem;
        }
    }
}

}  // namespace
}  // namespace kestrane
