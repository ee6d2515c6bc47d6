#pragma once
#include <string>
#include <vector>

#include "civil_time.h"

namespace kestrane {

struct CmResult {
    int status = 0;  // 0 on success, 2 on bad input
    std::string out;
    std::string err;
};

// kestrane-cm with its arguments (without the program name); `clock` stands
// in for the computer's clock when no --at is given.
CmResult RunKestraneCm(const std::vector<std::string>& arguments, const Clock& clock);

}  // namespace kestrane
