// The update path runs every second all day: it must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "meridian_model.h"

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size) {
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#if !defined(__SANITIZE_ADDRESS__)
// C-level allocations too (printf's helpers, for one), through glibc's own entry points.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* malloc(std::size_t size) {
    ++Allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    ++Allocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    ++Allocations;
    return __libc_realloc(p, size);
}
#endif

namespace kestrane {
namespace {

TEST(UpdateAllocation, TickAllocatesNothing) {
    const char* templates[] = {"Mars C.M.=~C", "~W ~w ~M ~m ~D~o ~h ~Y ~y ~1~A ~2~a ~c ~N ~n ~T~1~P~p", "~N",
                               "Mars"};
    for (const bool modern : {false, true}) {  // the computer's zone and the precise ephemeris
    for (const bool realTime : {true, false}) {
        for (const char* titleTemplate : templates) {
            Settings settings;
            settings.systemTimeZone = modern ? 1 : 0;
            settings.preciseEphemeris = modern ? 1 : 0;
            settings.realTime = realTime ? 1 : 0;
            settings.every1s = realTime ? 0 : 1;
            settings.iconTitle = titleTemplate;
            FixedClock clock(MakeCivilTime(1999, 12, 31, 23, 58, 0));
            MeridianModel model;
            model.TakeSettings(settings, clock.Now());
            model.Tick(clock.Now());  // warm up: first-use work of the C library is not the update path
            const long before = Allocations.load();
            for (int tick = 0; tick < 300; ++tick) {  // across midnight and the date renewal
                clock.Advance(1);
                CivilTime now = clock.Now();
                // As the computer's clock reads it: with its offset from UTC.
                if (modern) now.utcOffsetSeconds = -5 * 3600;
                model.Tick(now);
            }
            EXPECT_EQ(Allocations.load() - before, 0) << titleTemplate;
            EXPECT_EQ(model.reading().time.second, 0) << "the updates ran";
            EXPECT_EQ(model.reading().time.minute, 3);
            EXPECT_FALSE(model.shown().caption.empty());
            EXPECT_EQ(model.reading().ephemeris, modern ? EphemerisKind::Precise : EphemerisKind::Classic);
        }
    }
    }
}

}  // namespace
}  // namespace kestrane
