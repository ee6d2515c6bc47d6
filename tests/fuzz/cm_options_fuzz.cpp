// kestrane-cm's argument parsing on arbitrary command lines (the input split
// at NUL bytes into arguments). Either the error is one line of text, or
// every option that was given holds a value in its range.
#include <cmath>
#include <string>
#include <vector>

#include "civil_time.h"
#include "cm_options.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace kestrane;
    std::vector<std::string> words{"kestrane-cm"};
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\0') {
            words.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);

    const CmParseResult result = ParseCmOptions(static_cast<int>(words.size()), argv.data());
    if (!result.Error.empty()) {
        for (const unsigned char c : result.Error)
            FUZZ_CHECK(c >= 0x20 && c != 0x7F, "the error message holds a line break or control character");
        return 0;
    }
    const CmOptions& o = result.Options;
    if (o.HasAt) {
        FUZZ_CHECK(IsValidCivilTime(o.Year, o.Month, o.Day, o.Hour, o.Minute, o.Second),
                   "--at accepted a reading that does not exist");
    } else {
        FUZZ_CHECK(o.Year == 0 && o.Month == 0 && o.Day == 0 && o.Hour == 0 && o.Minute == 0 && o.Second == 0,
                   "a date without --at");
    }
    if (o.UtOffset)
        FUZZ_CHECK(std::isfinite(*o.UtOffset) && *o.UtOffset >= -24.0 && *o.UtOffset <= 24.0,
                   "--ut-offset outside -24 to 24");
    if (o.IniPath) FUZZ_CHECK(!o.IniPath->empty(), "--ini accepted an empty name");
    return 0;
}
