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
        {"EST99", "neither a zone name nor a POSIX zone rule"},
        {"EST5EDT,M3.2.0", "neither"},
        {"E5", "neither"},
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
