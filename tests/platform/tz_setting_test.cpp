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

// TZ for the check alone: the C library must not read these (a FIFO would hang it).
class TzVariable {
public:
    explicit TzVariable(const std::string& value) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", value.c_str(), 1);
    }
    ~TzVariable() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
    }

private:
    std::optional<std::string> previous_;
};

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
        if (c.refusal) EXPECT_NE(problem->find(c.refusal), std::string::npos) << *problem;
    }
}

}  // namespace
}  // namespace kestrane
