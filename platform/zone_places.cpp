/*
 * Turns the tz database's tab-separated table of zones into a list of places with coordinates.
 * ReadZonePlaces loads the whole text and hands it to ParseZonePlaces, which splits each line into
 * fields, decodes the position and derives the city from the zone's name. A line that does not
 * parse is dropped without an error, while a table that cannot be opened is a Failure.
 */
#include "zone_places.h"

#include <fstream>
#include <sstream>

#include "named_zone.h"

namespace kestrane {
namespace {

// Empty fields are kept, so a trailing tab yields a last empty one. The views point into the
// caller's line and go stale once it changes.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t from = 0; from <= line.size();) {
        const std::size_t to = std::min(line.find('\t', from), line.size());
        fields.push_back(line.substr(from, to - from));
        from = to + 1;
    }
    return fields;
}

// ISO 6709 as the table writes it: a sign, then degrees and minutes, and
// seconds when there are two more digits.
std::optional<double> Coordinate(std::string_view text, int degreeDigits) {
    if (text.size() != static_cast<std::size_t>(1 + degreeDigits + 2) &&
        text.size() != static_cast<std::size_t>(1 + degreeDigits + 4))
        return std::nullopt;
    if (text[0] != '+' && text[0] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    std::size_t at = 1;
    for (int part = 0; at < text.size(); ++part) {
        const int digits = part == 0 ? degreeDigits : 2;
        for (int i = 0; i < digits; ++i, ++at) {
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            parts[part] = parts[part] * 10 + (text[at] - '0');
        }
    }
    if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
    // +1394441 has the parts 139, 44 and 41, which give 139 + 0.7333 + 0.0114 = 139.7447.
    const double degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    return text[0] == '-' ? -degrees : degrees;
}

std::string CityOf(std::string_view zone) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
    std::string city(zone.substr(zone.rfind('/') + 1));
    for (char& c : city)
        if (c == '_') c = ' ';
    return city;
}

}  // namespace

std::vector<ZonePlace> ParseZonePlaces(std::string_view table) {
    std::vector<ZonePlace> places;
    std::istringstream lines{std::string(table)};
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 3 || fields[2].empty()) continue;
        const std::string_view position = fields[1];
        // The search starts at 1 to pass over the latitude's own sign: +353916+1394441 splits at
        // 7.
        const std::size_t split = position.find_first_of("+-", 1);
        if (split == std::string_view::npos) continue;
        const auto latitude = Coordinate(position.substr(0, split), 2);
        const auto longitude = Coordinate(position.substr(split), 3);
        if (!latitude || !longitude || *latitude > 90 || *longitude > 180 || *longitude < -180) continue;
        places.push_back({CityOf(fields[2]), std::string(fields[2]), fields.size() > 3 ? std::string(fields[3]) : "",
                          *latitude, *longitude});
    }
    return places;
}

Result<std::vector<ZonePlace>> ReadZonePlaces() {
    const std::string path = std::string(ZoneInfoFolder) + "/zone1970.tab";
    std::ifstream in(path);
    if (!in) return Failure{"the list of places cannot be read: " + path + " is missing (Debian's tzdata installs it)"};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseZonePlaces(text.str());
}

}  // namespace kestrane
