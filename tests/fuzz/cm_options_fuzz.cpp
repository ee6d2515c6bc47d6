// kestrane-cm's argument parsing on arbitrary command lines (the input split
// at NUL bytes into arguments). Either the error is one line of text, or
// every option that was given holds a value in its range.
#include <cmath>
#include <string>
#include <vector>

#include "civil_time.h"
#include "cm_options.h"
#include "fuzz_check.h"

// Builds a word list from the bytes, parses it once, and then checks either the error text or the
// parsed options. Optional values are checked only when they are present. A broken rule aborts
// through FUZZ_CHECK, so a normal return means that the input passed.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace kestrane;
    std::vector<std::string> words{"kestrane-cm"};
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    // Runs one step past the data so that the end closes the last word. Empty input therefore
    // gives one empty argument.
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\0') {
            words.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    words.erase(words.begin());

    const Result<CmOptions> result = ParseCmOptions(words);
    if (!result) {
        for (const unsigned char c : result.reason())
            FUZZ_CHECK(c >= 0x20 && c != 0x7F, "the error message holds a line break or control character");
        return 0;
    }
    const CmOptions& o = *result;
    if (o.at) {
        const CivilTime& t = *o.at;
        // A leap second is allowed: 23:59:60 is checked as 23:59:59.
        const bool leap = t.second == 60;
        FUZZ_CHECK(IsValidCivilTime(t.year, t.month, t.day, t.hour, t.minute, leap ? 59 : t.second),
                   "--at accepted a reading that does not exist");
    }
    if (o.utOffset)
        FUZZ_CHECK(std::isfinite(*o.utOffset) && *o.utOffset >= -24.0 && *o.utOffset <= 24.0,
                   "--ut-offset outside -24 to 24");
    if (o.iniPath) FUZZ_CHECK(!o.iniPath->empty(), "--ini accepted an empty name");
    if (o.icsPath) FUZZ_CHECK(!o.icsPath->empty(), "--ics accepted an empty name");
    if (o.csvPath) FUZZ_CHECK(!o.csvPath->empty(), "--csv accepted an empty name");
    // Checked even when --days was not given, so the default must be in range too.
    FUZZ_CHECK(o.days >= 1 && o.days <= 366, "--days outside 1 to 366");
    if (o.minimumAltitude) FUZZ_CHECK(*o.minimumAltitude >= 0 && *o.minimumAltitude <= 90, "--min-altitude outside 0 to 90");
    FUZZ_CHECK(o.command != CmCommand::Transits || o.target, "--transits without its target");
    return 0;
}
