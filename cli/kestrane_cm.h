#pragma once
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "settings.h"

namespace kestrane {

struct CmResult {
    int status = 0;  // 0 on success, 2 on bad input
    std::string out;
    std::string err;
};

// Status 2 and the message on stderr, as every refusal of kestrane-cm ends.
CmResult CmFailure(const std::string& message);

// kestrane-cm with its arguments (without the program name); `clock` stands
// in for the computer's clock when no --at is given.
CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock);

// The settings kestrane-cm works with: the file --ini names (which must
// exist), or else KESTRANE.INI in the working directory when there is one,
// loaded exactly as the program loads it and with the same checks. A file
// the program would refuse to read gives the one-line reason instead
// ("cannot read settings file '...': ..."), and the tool exits with status 2.
std::optional<std::string> LoadCmSettings(const std::optional<std::string>& iniPath, Settings& settings);

}  // namespace kestrane
