#include "cm_report.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "angles.h"
#include "mars_now.h"
#include "observer_texts.h"
#include "rotation_frame.h"
#include "text_encoding.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A value that rounds to zero from below prints without its sign.
    if (text[0] == '-' && std::string_view(text).find_first_not_of("-0.") == std::string_view::npos)
        return text + 1;
    return text;
}

}  // namespace

std::string ShownOnOneLineText(std::string_view text) {
    // As kestrane-cm's messages show a control character, \xNN; a C1 control
    // (U+0080 to U+009F, from one of the five bytes Windows-1252 leaves
    // unassigned) is shown as that original byte.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) byte = static_cast<unsigned char>(text[++i]);
        if (byte < 0x20 || byte == 0x7F || c1) {
            AppendHexEscape(shown, byte);
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

namespace {

std::string WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return Windows1252ToUtf8(std::string(text).c_str());
}

}  // namespace

std::vector<CmField> MeridianFields(const Settings& settings, const MeridianReading& reading, const Shown& shown,
                                    const std::optional<ObservingSite>& site) {
    const auto angle = [](double degrees) { return Decimal(PrintableAngle(degrees, 6), 6); };
    std::vector<CmField> fields = {
        {"julian_day", Decimal(reading.julianDay.julianDay, 6), true},
        {"central_meridian", angle(reading.centralMeridian), true},
        {"degrees_to_transit", Decimal(reading.degreesToTransit, 6), true},
        {"transit_minutes", std::to_string(reading.minutesToTransit.value_or(-1)), true},
        {"ut_offset_hours", ShortestNumber(reading.utOffsetHours), true},
        {"ut", FormatReading(UtcToSecond(reading.instant)), false},
        {"time_scale", std::string(TimeScaleName(reading.instant.status)), false},
        {"frame", std::to_string(shown.frame), true},
        {"icon", FrameName(shown.frame).c_str(), false},
        {"clock_text", WithoutLineEnd(shown.clockLine.view()), false},
        {"meridian_text", WithoutLineEnd(shown.meridianLine.view()), false},
        {"title", Windows1252ToUtf8(shown.caption.c_str()), false},
    };
    if (!settings.preciseEphemeris) return fields;
    fields.push_back({"ephemeris", reading.ephemeris == EphemerisKind::Precise ? "precise" : "classic", false});
    if (const auto& o = reading.observed) {
        const std::pair<const char*, double> numbers[] = {
            {"sub_earth_latitude", o->subEarthLatitude},
            {"sub_solar_latitude", o->subSolarLatitude},
            {"sub_solar_longitude", PrintableAngle(o->subSolarLongitude, 6)},
            {"solar_longitude", PrintableAngle(o->solarLongitude, 6)},
            {"phase_angle", o->phaseAngle},
            {"illuminated_fraction", o->illuminatedFraction},
            {"apparent_diameter", o->apparentDiameter},
            {"distance_au", o->distance},
            {"light_time_minutes", o->lightTimeMinutes},
            {"north_pole_angle", PrintableAngle(o->northPolePositionAngle, 6)},
        };
        for (const auto& [key, value] : numbers) fields.push_back({key, Decimal(value, 6), true});
        const MarsNow now = ReadMarsNow(reading, site);
        const ObserverNumbers& n = *now.numbers;
        fields.push_back({"right_ascension", Decimal(n.sky.marsRightAscension, 6), true});
        fields.push_back({"right_ascension_hms", RightAscensionText(n.sky.marsRightAscension), false, true});
        fields.push_back({"declination", Decimal(n.sky.marsDeclination, 6), true});
        fields.push_back({"declination_dms", DeclinationText(n.sky.marsDeclination), false, true});
        fields.push_back({"elongation", Decimal(n.sky.elongation, 6), true});
        fields.push_back({"elongation_side", std::string(ElongationSideName(n.sky.side)), false});
        fields.push_back({"magnitude", Decimal(n.magnitude, 3), true});
        fields.push_back({"mars_year", std::to_string(n.marsYear), true});
        fields.push_back({"local_true_solar_time", Decimal(n.localTrueSolarTime, 6), true});
        fields.push_back({"local_true_solar_time_hm", ClockText(n.localTrueSolarTime), false, true});
        fields.push_back({"defect_position_angle", angle(n.sky.defectPositionAngle), true});
        if (const auto& from = now.fromSite) {
            fields.push_back({"altitude", Decimal(from->sky.mars, 6), true});
            fields.push_back({"altitude_geometric", Decimal(from->sky.marsGeometric, 6), true});
            fields.push_back({"sun_altitude", Decimal(from->sky.sun, 6), true});
            fields.push_back({"parallactic_angle", Decimal(from->parallacticAngle, 6), true});
        }
    }
    return fields;
}

std::string FormatCmLines(const std::vector<CmField>& fields) {
    std::string out;
    for (const auto& field : fields)
        out += field.key + "=" + (field.isNumber ? field.value : ShownOnOneLineText(field.value)) + "\n";
    return out;
}

void WriteCmObject(JsonWriter& json, const std::vector<CmField>& fields) {
    json.beginObject();
    for (const CmField& field : fields) {
        if (field.linesOnly) continue;
        json.key(field.key);
        if (field.isNumber) json.numeral(field.value);
        else json.string(field.value);
    }
    json.endObject();
}

std::string FormatCmJson(const std::vector<CmField>& fields) {
    JsonWriter json;
    WriteCmObject(json, fields);
    return json.text() + "\n";
}

}  // namespace kestrane
