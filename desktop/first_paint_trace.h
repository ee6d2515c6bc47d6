#pragma once
// Built in only for the footprint measurement (KESTRANE_TRACE_FIRST_PAINT):
// the moment the program has first shown something, on stderr.
#ifdef KESTRANE_TRACE_FIRST_PAINT
#include <cstdio>
#include <ctime>

inline void TraceFirstPaint() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}
#else
inline void TraceFirstPaint() {}
#endif
