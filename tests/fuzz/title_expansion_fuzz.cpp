// The title expansion on arbitrary templates and facts. The caption is at most
// 60 characters, holds no tilde unless it is the fallback, is the template
// itself when that has no codes, and the same facts give the same caption.
//
// Input layout (missing bytes read as 0):
//   0      meridian kind: below 128 an edge value from the table, else bytes 1-8
//   1-8    meridian bits, scaled to [0, 360)
//   9, 10  clock hour and minute
//   11     bit 0: a raw transit reading instead of one counted from the
//          minutes to transit; bit 2: the raw reading falls before midnight
//          (bits 1 and 3 are unused)
//   12-13  minutes to transit (none, 0 to 1477), or the raw reading's interval
//   14-15  the raw reading's clock minutes
//   16-17  year, 18 month, 19 day
//   20-    the template (cut to 59 bytes and at its first NUL, as a stored title is)
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "fuzz_check.h"
#include "title_template.h"

namespace {

// The formats switch width at these values, or round up to the next width just below them.
const double EdgeMeridians[] = {
    0.0,    360.0,    100.0,   10.0,   99.996, 9.9996, 359.6, 359.5,    99.95,    9.995,
    0.0005, 0.00049,  359.95,  359.99, 1e-300, 5e-324, 180.0, 99.9999,  9.99999,  359.999999,
    std::nextafter(100.0, 0.0), std::nextafter(10.0, 0.0), std::nextafter(360.0, 0.0),
    static_cast<double>(100.0f) - 1e-13, static_cast<double>(10.0f) - 1e-14,
};

struct Reader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;

    unsigned Byte() { return at < size ? data[at++] : (at++, 0u); }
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
    using namespace kestrane;
    Reader in{data, size};
    const unsigned kind = in.Byte();
    const std::uint64_t bits = in.Quad();
    const double meridian = kind < 128 ? EdgeMeridians[kind % std::size(EdgeMeridians)]
                                       : std::ldexp(static_cast<double>(bits >> 11), -53) * 360.0;
    const int hour = static_cast<int>(in.Byte() % 24);
    const int minute = static_cast<int>(in.Byte() % 60);
    const unsigned flags = in.Byte();
    const unsigned transitBits = in.Word();
    const unsigned clockBits = in.Word();
    const int year = static_cast<int>(in.Word() % 9999 + 1);
    const int month = static_cast<int>(in.Byte() % 12 + 1);
    int day = static_cast<int>(in.Byte() % 31 + 1);
    if (!IsValidCivilTime(year, month, day, hour, minute, 0)) day = 1;
    const CalendarTexts calendar = MakeCalendarTexts(MakeCivilTime(year, month, day, hour, minute, 0));

    TransitReading transit;
    if (flags & 1) {
        transit.intervalMinutes = static_cast<int>(transitBits % 2880);
        transit.clockMinutes = static_cast<int>(clockBits % 1440);
        transit.beforeMidnight = flags & 4;
    } else {
        const int minutes = static_cast<int>(transitBits % 1479) - 1;
        transit = ReadTransit(minutes < 0 ? std::nullopt : std::optional<int>(minutes), hour, minute);
    }

    const std::size_t offset = in.at < size ? in.at : size;
    std::string_view titleTemplate(reinterpret_cast<const char*>(data) + offset, size - offset);
    titleTemplate = titleTemplate.substr(0, titleTemplate.find('\0')).substr(0, 59);

    const TitleFacts facts{calendar, meridian, hour, minute, transit};
    const Caption caption = ExpandTitle(titleTemplate, facts);
    FUZZ_CHECK(caption.size() <= MaxCaptionLength, "caption longer than 60 characters");
    if (!HasTitleCodes(titleTemplate)) {
        FUZZ_CHECK(caption.view() == titleTemplate, "a title without codes is not the caption");
    } else {
        FUZZ_CHECK(caption.view() == DefaultTitleTemplate || caption.view().find('~') == std::string_view::npos,
                   "a tilde reached the caption");
    }
    FUZZ_CHECK(caption.view().find('\0') == std::string_view::npos, "a NUL inside the caption");
    FUZZ_CHECK(ExpandTitle(titleTemplate, facts) == caption, "the same facts gave another caption");
    return 0;
}
