#pragma once
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "mars_observation.h"

namespace kestrane {

// The 300 rows of tests/data/de405_mars_geometry.csv (JPL DE405, 1960 to
// 2060; its README says how they were made) as the geometry DescribeMars takes.
inline std::vector<MarsGeometry> ReadDe405Geometry() {
    std::ifstream in(KESTRANE_TEST_DATA_DIR "/de405_mars_geometry.csv");
    std::vector<MarsGeometry> rows;
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        double v[11];
        const char* p = line.c_str();
        for (double& x : v) {
            char* end;
            x = std::strtod(p, &end);
            p = *end == ',' ? end + 1 : end;
        }
        MarsGeometry g;
        g.observed = {std::floor(v[0]), v[0] - std::floor(v[0])};
        g.lightTimeDays = v[1];
        g.earthFromMars = {v[2], v[3], v[4]};
        g.sunFromMars = {v[5], v[6], v[7]};
        g.orbitNormal = {v[8], v[9], v[10]};
        rows.push_back(g);
    }
    return rows;
}

}  // namespace kestrane
