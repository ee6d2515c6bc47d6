#pragma once
#include <optional>
#include <string>

namespace kestrane {

// The command line of kestrane-cm.
struct CmOptions {
    bool ShowHelp = false;
    bool Json = false;
    bool SystemZone = false;  // the computer's zone, whatever the settings say
    bool Precise = false;     // the precise ephemeris, whatever the settings say
    bool HasAt = false;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    std::optional<std::string> IniPath;
    std::optional<double> UtOffset;
    std::optional<std::string> Template;  // as given, UTF-8
};

struct CmParseResult {
    CmOptions Options;
    std::string Error;  // empty when the command line is good
};

CmParseResult ParseCmOptions(int argc, const char* const* argv);

// A decimal number filling the whole text (digits, signs and a point only:
// no spaces, exponents, hex or "inf").
bool ReadDecimal(const std::string& text, double& value);

extern const char CmUsage[];

}  // namespace kestrane
