// The update path runs every second all day: it must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core_fixture.h"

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

namespace {

// Takes captions into a fixed buffer, so the test's own bookkeeping allocates nothing.
class CaptionCounter : public RecordingPlatform {
public:
    int Count = 0;
    char Last[61] = {};
    void SetWindowText(WindowHandle, const char* text) override {
        ++Count;
        std::snprintf(Last, sizeof Last, "%s", text);
    }
};

class UpdateAllocation : public CoreFixture {
protected:
    CaptionCounter Counter;
    void SetUp() override {
        CoreFixture::SetUp();
        InstallPlatform(&Counter);
        MainWindow = 1;
    }
};

TEST_F(UpdateAllocation, UpdateTickAllocatesNothing) {
    const char* templates[] = {"Mars C.M.=~C", "~W ~w ~M ~m ~D~o ~h ~Y ~y ~1~A ~2~a ~c ~N ~n ~T~1~P~p",
                               "~N", "Mars"};
    for (int mode = 0; mode < 2; ++mode) {
        Settings.Radio1 = static_cast<std::int16_t>(mode);
        for (const char* templ : templates) {
            SetTemplate(templ);
            SetWallClock(1999, 12, 31, 23, 58, 0);
            UpdateTick();  // warm up: first-use work of the C library is not the update path
            const long before = Allocations.load();
            for (int tick = 0; tick < 300; ++tick) {  // across midnight and the date refresh
                AdvanceWallClock(1);
                UpdateTick();
            }
            EXPECT_EQ(Allocations.load() - before, 0) << templ;
            EXPECT_GT(Counter.Count, 0) << "the caption path ran";
        }
    }
}

}  // namespace
