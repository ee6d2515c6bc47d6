#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace kestrane {

// A zone's main place, as the tz database's zone1970.tab lists it.
struct ZonePlace {
    std::string city;          // from the zone's name: "Tokyo", "Buenos Aires"
    std::string zone;          // "Asia/Tokyo"
    std::string comment;       // the table's note on the region, often empty
    double latitude = 0;       // degrees, north positive
    double eastLongitude = 0;  // degrees, east positive
};

// The places of a zone1970.tab text, in its order; lines that are not the
// table's (comments, blank, malformed) are passed over.
std::vector<ZonePlace> ParseZonePlaces(std::string_view table);

// The system's zone1970.tab, read at run time so that it follows tzdata.
Result<std::vector<ZonePlace>> ReadZonePlaces();

}  // namespace kestrane
