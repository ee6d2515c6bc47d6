#pragma once
#include <string>
#include <utility>
#include <vector>

// One output field: its key, its text, and whether JSON shows it as a number.
struct CmField {
    std::string Key;
    std::string Value;
    bool IsNumber;
};

// The fields, read from the core's records after an update.
std::vector<CmField> CollectCmFields();

std::string FormatCmLines(const std::vector<CmField>& fields);
std::string FormatCmJson(const std::vector<CmField>& fields);
