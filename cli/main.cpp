// kestrane-cm: the central meridian of Mars in a terminal, computed exactly as
// the desktop program computes it.
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "kestrane_cm.h"
#include "system_clock.h"
#include "tz_setting.h"

int main(int argc, char** argv) {
    // A file size limit then fails the write of --ics (EFBIG) instead of
    // killing the tool midway, so that its temporary file is removed.
    std::signal(SIGXFSZ, SIG_IGN);
    // A zone that counts leap seconds is read as its twin without them, as
    // the clock on the wall is.
    if (const auto twin = kestrane::LeapSecondFreeTwinOfSetting()) ::setenv("TZ", twin->c_str(), 1);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const kestrane::SystemClock clock;
    const kestrane::CmResult result = kestrane::RunKestraneCm(arguments, clock);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    if (result.status != 0) return result.status;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
