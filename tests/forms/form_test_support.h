#pragma once
// What the form tests share: the fonts, a sample entry, and measures taken
// on a page's pixels.
#include <QImage>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "form_files.h"
#include "log_entry.h"

namespace kestrane {

// A program's output and exit status.
struct CommandRun {
    int status = -1;
    std::string output;
};
inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline LogNumbers SampleNumbers() {
    LogNumbers n;
    n.centralMeridian = 123.44;
    n.subEarthLatitude = 12.34;
    n.subSolarLatitude = -4.56;
    n.solarLongitude = 45.67;
    n.apparentDiameter = 13.87;
    n.phaseAngle = 40.0;
    n.illuminatedFraction = 0.883;
    n.northPolePositionAngle = 345.6;
    n.defectPositionAngle = 250.2;
    n.magnitude = -1.12;
    n.marsAltitude = 41.2;
    n.sunAltitude = -23.4;
    return n;
}

inline LogEntry SampleEntry() {
    LogEntry e;
    e.id = 17;
    e.start = *InstantFromUtc({2027, 2, 19, 21, 30, 15});
    e.end = *InstantFromUtc({2027, 2, 19, 21, 55, 0});
    e.site = ObservingSite{51.4779, -0.0015};
    e.siteName = "Greenwich";
    e.siteZone = "Europe/London";
    e.atStart = SampleNumbers();
    LogNumbers end = SampleNumbers();
    end.centralMeridian = 129.47;
    e.atEnd = end;
    e.fields.seeing = Seeing{SeeingScale::Antoniadi, 2};
    e.fields.transparency = "good, thin cirrus";
    e.fields.instrument = "Newtonian reflector";
    e.fields.apertureMillimetres = 254;
    e.fields.magnification = 320;
    e.fields.filters = "W25 red";
    e.fields.observer = "Jane Q. Public";
    e.fields.notes = "Syrtis Major on the evening limb; the north polar hood bright.";
    return e;
}

// The distance across the disc's outline through its centre, mm: the middle
// of the dark ring on either side along the row, each sought within
// `window` mm of where a disc of `expectedMm` puts it.
inline double MeasuredDiameterMm(const QImage& page, double dotsPerMm, double centreXMm, double centreYMm,
                                 double expectedMm, double window = 0.6) {
    const int row = static_cast<int>(std::lround(centreYMm * dotsPerMm));
    const auto ringAt = [&](double limbMm) {
        double sum = 0, weight = 0;
        const int from = static_cast<int>(std::floor((limbMm - window) * dotsPerMm));
        const int to = static_cast<int>(std::ceil((limbMm + window) * dotsPerMm));
        for (int x = from; x <= to; ++x) {
            const int grey = qGray(page.pixel(x, row));
            if (grey >= 128) continue;
            const double dark = 255 - grey;
            sum += (x + 0.5) * dark;
            weight += dark;
        }
        return weight > 0 ? sum / weight / dotsPerMm : std::nan("");
    };
    return ringAt(centreXMm + expectedMm / 2) - ringAt(centreXMm - expectedMm / 2);
}

}  // namespace kestrane
