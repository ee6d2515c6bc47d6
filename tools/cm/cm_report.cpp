#include "cm_report.h"

#include <cstdio>
#include <string_view>

#include "ansi_text.h"
#include "ephemeris_state.h"
#include "julian_day.h"
#include "time_zone.h"
#include "title_template.h"
#include "update_cycle.h"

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

std::string WithoutLineEnd(const char* text) {
    std::string_view view(text);
    while (!view.empty() && (view.back() == '\n' || view.back() == '\r')) view.remove_suffix(1);
    return Windows1252ToUtf8(std::string(view).c_str());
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

std::vector<CmField> CollectCmFields() {
    return {
        {"julian_day", Decimal(TimeBase.JulianDay, 6), true},
        {"central_meridian", Decimal(EphemerisState.CentralMeridian, 6), true},
        {"degrees_to_transit", Decimal(EphemerisState.DegreesToTransit, 6), true},
        {"transit_minutes", std::to_string(TransitTable[0]), true},
        {"ut_offset_hours", Hours(UtOffsetHours), true},
        {"frame", std::to_string(RotationFrame), true},
        {"icon", CurrentIconName, false},
        {"clock_text", WithoutLineEnd(EphemerisState.ClockText), false},
        {"meridian_text", WithoutLineEnd(EphemerisState.MeridianText), false},
        {"title", Windows1252ToUtf8(CurrentTitle), false},
    };
}

std::string FormatCmLines(const std::vector<CmField>& fields) {
    std::string out;
    for (const auto& field : fields) out += field.Key + "=" + field.Value + "\n";
    return out;
}

std::string FormatCmJson(const std::vector<CmField>& fields) {
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ", ";
        out += JsonString(fields[i].Key) + ": " + (fields[i].IsNumber ? fields[i].Value : JsonString(fields[i].Value));
    }
    return out + "}\n";
}
