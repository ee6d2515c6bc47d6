#pragma once
#include <optional>
#include <string>
#include <vector>

#include "civil_time.h"
#include "cm_options.h"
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

// The one reading a run works from: the time given on the command line, or the clock's.
CivilTime CmReading(const CmOptions& options, const Clock& clock);

// Why the computer's zone cannot serve the run, when the settings ask for it
// and no --ut-offset stands in: an unusable TZ, or a given reading (named by
// `readingOption`, "--at" or "--from") that the clocks skip.
std::optional<std::string> ComputerZoneProblem(const Settings& settings, const CmOptions& options,
                                               const CivilTime& reading, const std::string& readingOption);

}  // namespace kestrane
