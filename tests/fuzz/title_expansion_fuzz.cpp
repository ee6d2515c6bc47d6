// The title expansion on arbitrary templates and states. The caption stays a
// terminated text of at most 60 characters, holds no tilde unless it is the
// fallback, and reaches the window exactly when it changed.
//
// Input layout (missing bytes read as 0):
//   0      meridian kind: below 128 an edge value from the table, else bytes 1-8
//   1-8    meridian bits, scaled to [0, 360)
//   9, 10  clock hour and minute
//   11     bit 0: a raw transit reading instead of the transit table entry;
//          bit 1: the raw reading is of a last transit; bit 2: it has one;
//          bit 3: the window exists
//   12-13  transit table entry (-1 to 1477), or the raw reading's interval
//   14-15  the raw reading's clock minutes
//   16-17  year, 18 month, 19 day
//   20-    the template (cut to 59 bytes)
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "calendar_fields.h"
#include "clock_source.h"
#include "ephemeris_state.h"
#include "fuzz_check.h"
#include "platform.h"
#include "settings_record.h"
#include "shell_state.h"
#include "title_template.h"
#include "update_cycle.h"

namespace {

constexpr char FallbackTitle[] = "Mars C.M.=~C";

// Counts caption changes without allocating, so a long run stays flat.
class CaptionCounter final : public Platform {
public:
    int Calls = 0;
    char Last[sizeof CurrentTitle] = {};
    bool Terminated = true;

    void SetWindowText(WindowHandle, const char* text) override {
        ++Calls;
        const void* end = std::memchr(text, '\0', sizeof Last);
        Terminated = end != nullptr;
        if (Terminated) std::memcpy(Last, text, static_cast<const char*>(end) - text + 1);
    }
};

// The formats switch width at these values, or round up to the next width just below them.
const double EdgeMeridians[] = {
    0.0,    360.0,    100.0,   10.0,   99.996, 9.9996, 359.6, 359.5,    99.95,    9.995,
    0.0005, 0.00049,  359.95,  359.99, 1e-300, 5e-324, 180.0, 99.9999,  9.99999,  359.999999,
    std::nextafter(100.0, 0.0), std::nextafter(10.0, 0.0), std::nextafter(360.0, 0.0),
    static_cast<double>(100.0f) - 1e-13, static_cast<double>(10.0f) - 1e-14,
};

struct Reader {
    const unsigned char* Data;
    std::size_t Size;
    std::size_t At = 0;

    unsigned Byte() { return At < Size ? Data[At++] : (At++, 0u); }
    unsigned Word() {
        const unsigned low = Byte();
        return low | Byte() << 8;
    }
    std::uint64_t Quad() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return value;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static CaptionCounter counter;
    InstallPlatform(&counter);

    Reader in{data, size};
    const unsigned kind = in.Byte();
    const std::uint64_t bits = in.Quad();
    const double meridian = kind < 128 ? EdgeMeridians[kind % std::size(EdgeMeridians)]
                                       : std::ldexp(static_cast<double>(bits >> 11), -53) * 360.0;
    const int hour = static_cast<int>(in.Byte() % 24);
    const int minute = static_cast<int>(in.Byte() % 60);
    const unsigned flags = in.Byte();
    const bool rawReading = flags & 1;
    const bool last = flags & 2;
    const unsigned entryBits = in.Word();
    const unsigned clockBits = in.Word();
    const int year = static_cast<int>(in.Word() % 9999 + 1);
    const int month = static_cast<int>(in.Byte() % 12 + 1);
    int day = static_cast<int>(in.Byte() % 31 + 1);
    if (!IsValidWallClockReading(year, month, day, hour, minute, 0)) day = 1;
    FUZZ_CHECK(SetWallClock(year, month, day, hour, minute, 0), "derived clock not valid");
    FillCalendarFields();

    EphemerisState.CentralMeridian = meridian;
    EphemerisState.SampleHour = static_cast<std::uint8_t>(hour);
    EphemerisState.SampleMinute = static_cast<std::uint8_t>(minute);
    TransitTable[0] = static_cast<std::int32_t>(entryBits % 1479) - 1;
    TransitTable[1] = -1;
    MainWindow = flags & 8 ? 1 : 0;

    const std::size_t offset = in.At < size ? in.At : size;
    const std::size_t length = size - offset < sizeof Settings.IconTitle - 1 ? size - offset
                                                                             : sizeof Settings.IconTitle - 1;
    std::memset(Settings.IconTitle, 0, sizeof Settings.IconTitle);
    if (length) std::memcpy(Settings.IconTitle, data + offset, length);

    // What the caption was before this input, as the window would have it.
    char before[sizeof CurrentTitle];
    std::memcpy(before, CurrentTitle, sizeof before);
    counter.Calls = 0;
    ScanTitleTemplate();
    if (rawReading) {
        TransitReading reading;
        reading.Direction = last ? TransitReading::DirectionKind::Last : TransitReading::DirectionKind::Next;
        reading.IntervalMinutes = static_cast<std::int32_t>(entryBits % 2880) + (last && entryBits % 2880 == 0);
        reading.ClockMinutes = static_cast<std::int32_t>(clockBits % 1440);
        reading.HasTransit = flags & 4;
        RefreshTitleWithReading(reading);
    } else {
        RefreshTitle();
    }

    FUZZ_CHECK(std::memchr(CurrentTitle, '\0', sizeof CurrentTitle) != nullptr, "caption not terminated");
    const std::size_t shown = std::strlen(CurrentTitle);
    FUZZ_CHECK(shown <= static_cast<std::size_t>(MaxTitleLength), "caption longer than 60 characters");
    if (!TitleHasCodes) {
        FUZZ_CHECK(std::strcmp(CurrentTitle, Settings.IconTitle) == 0, "a title without codes is not the caption");
    } else {
        FUZZ_CHECK(std::strcmp(CurrentTitle, FallbackTitle) == 0 || std::strchr(CurrentTitle, '~') == nullptr,
                   "a tilde reached the caption");
    }
    const bool changed = std::strcmp(before, CurrentTitle) != 0;
    FUZZ_CHECK(counter.Terminated, "window text not terminated");
    if (MainWindow && changed) {
        FUZZ_CHECK(counter.Calls == 1 && std::strcmp(counter.Last, CurrentTitle) == 0,
                   "the window did not get the new caption");
    } else {
        FUZZ_CHECK(counter.Calls == 0, "window text set although nothing changed or there is no window");
    }

    // The same state again: same caption, and the window is left alone.
    char first[sizeof CurrentTitle];
    std::memcpy(first, CurrentTitle, sizeof first);
    counter.Calls = 0;
    RefreshTitle();
    if (rawReading && TitleHasCodes) {
        // The table's reading may differ from the raw one; only the bounds hold.
        FUZZ_CHECK(std::strlen(CurrentTitle) <= static_cast<std::size_t>(MaxTitleLength), "caption too long");
    } else {
        FUZZ_CHECK(std::strcmp(first, CurrentTitle) == 0, "the same state gave another caption");
        FUZZ_CHECK(counter.Calls == 0, "an unchanged caption was set again");
    }

    InstallPlatform(nullptr);
    MainWindow = 0;
    return 0;
}
