#include "cm_report.h"

#include <cstdio>
#include <string_view>

#include "rotation_frame.h"
#include "text_encoding.h"

namespace kestrane {
namespace {

std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Whole hours print without a fraction; others as short as they round-trip.
std::string Hours(double value) {
    char text[64];
    std::snprintf(text, sizeof text, value == static_cast<long>(value) ? "%.0f" : "%.17g", value);
    return text;
}

std::string WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return Windows1252ToUtf8(std::string(text).c_str());
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::vector<CmField> CollectCmFields(const MeridianModel& model) {
    const MeridianReading& reading = model.reading();
    const Shown& shown = model.shown();
    return {
        {"julian_day", Decimal(reading.julianDay.julianDay, 6), true},
        {"central_meridian", Decimal(reading.meridian.centralMeridian, 6), true},
        {"degrees_to_transit", Decimal(reading.meridian.degreesToTransit, 6), true},
        {"transit_minutes", std::to_string(reading.minutesToTransit.value_or(-1)), true},
        {"ut_offset_hours", Hours(reading.utOffsetHours), true},
        {"frame", std::to_string(shown.frame), true},
        {"icon", FrameName(shown.frame).c_str(), false},
        {"clock_text", WithoutLineEnd(shown.clockLine.view()), false},
        {"meridian_text", WithoutLineEnd(shown.meridianLine.view()), false},
        {"title", Windows1252ToUtf8(shown.caption.c_str()), false},
    };
}

std::string FormatCmLines(const std::vector<CmField>& fields) {
    std::string out;
    for (const auto& field : fields) out += field.key + "=" + field.value + "\n";
    return out;
}

std::string FormatCmJson(const std::vector<CmField>& fields) {
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ", ";
        out += JsonString(fields[i].key) + ": " + (fields[i].isNumber ? fields[i].value : JsonString(fields[i].value));
    }
    return out + "}\n";
}

}  // namespace kestrane
