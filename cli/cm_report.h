#pragma once
#include <string>
#include <vector>

#include "meridian_model.h"

namespace kestrane {

// One output field: its key, its text, and whether JSON shows it as a number.
struct CmField {
    std::string key;
    std::string value;
    bool isNumber;
};

// The fields of the model's last update.
std::vector<CmField> CollectCmFields(const MeridianModel& model);

std::string FormatCmLines(const std::vector<CmField>& fields);
std::string FormatCmJson(const std::vector<CmField>& fields);

}  // namespace kestrane
