#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "meridian_model.h"
#include "sky_altitude.h"

namespace kestrane {

// One output field: its key, its text, and whether JSON shows it as a number.
struct CmField {
    std::string key;
    std::string value;
    bool isNumber;
    bool linesOnly = false;  // a readable form for the key=value lines, left out of JSON
};

// The fields of a reading and what it shows; with the precise ephemeris and
// a site, Mars and the Sun from the site too.
std::vector<CmField> MeridianFields(const Settings& settings, const MeridianReading& reading, const Shown& shown,
                                    const std::optional<ObservingSite>& site = std::nullopt);

// key=value lines: the texts with control characters as \xNN, so that each
// value stays on its line and no terminal control reaches the terminal.
std::string FormatCmLines(const std::vector<CmField>& fields);
// The fields as one JSON object on its line; the lines-only ones left out.
void WriteCmObject(JsonWriter& json, const std::vector<CmField>& fields);
std::string FormatCmJson(const std::vector<CmField>& fields);

// UTF-8 text with control characters (C0, DEL and the C1 controls
// U+0080..U+009F) shown as \xNN; a C1 control as its Windows-1252 byte.
std::string ShownOnOneLineText(std::string_view text);

}  // namespace kestrane
