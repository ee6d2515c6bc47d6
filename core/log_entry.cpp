#include "log_entry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace kestrane {
namespace {

constexpr std::array<std::string_view, 5> RomanNumerals = {"I", "II", "III", "IV", "V"};

std::string Lower(std::string_view text) {
    std::string out;
    for (const char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A value written as digits or, on Antoniadi's scale, as a Roman numeral.
std::optional<int> ValueOf(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        if (text.size() > 2) return std::nullopt;
        return std::stoi(std::string(text));
    }
    std::string upper;
    for (const char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < RomanNumerals.size(); ++i)
        if (upper == RomanNumerals[i]) return static_cast<int>(i) + 1;
    return std::nullopt;
}

}  // namespace

Result<Seeing> ParseSeeing(std::string_view text) {
    const std::string lower = Lower(Trimmed(text));
    const auto refused = [&] {
        return Failure{"seeing \"" + std::string(Trimmed(text)) +
                       "\" names no scale: give Antoniadi I to V (\"Antoniadi II\", \"A2\") or Pickering 1 to 10 (\"Pickering 7\", \"P7\")"};
    };
    // The scale's name or its initial, then the value.
    struct Scale {
        SeeingScale scale;
        std::string_view name;
        int highest;
    };
    for (const Scale& s : {Scale{SeeingScale::Antoniadi, "antoniadi", 5}, Scale{SeeingScale::Pickering, "pickering", 10}}) {
        std::string_view rest = lower;
        if (rest.substr(0, s.name.size()) == s.name) rest.remove_prefix(s.name.size());
        else if (!rest.empty() && rest.front() == s.name.front()) rest.remove_prefix(1);
        else continue;
        const auto value = ValueOf(rest);
        if (!value) return refused();
        if (*value < 1 || *value > s.highest)
            return Failure{"seeing " + std::string(Trimmed(text)) + " is off its scale: " +
                           (s.scale == SeeingScale::Antoniadi ? "Antoniadi runs from I to V" : "Pickering runs from 1 to 10")};
        return Seeing{s.scale, *value};
    }
    return refused();
}

std::string SeeingText(const Seeing& seeing) {
    if (seeing.scale == SeeingScale::Antoniadi && seeing.value >= 1 && seeing.value <= 5)
        return "Antoniadi " + std::string(RomanNumerals[static_cast<std::size_t>(seeing.value - 1)]);
    return "Pickering " + std::to_string(seeing.value);
}

std::string ObserverInitials(std::string_view observer) {
    std::string initials;
    bool wordStart = true;
    for (const char c : observer) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u) && u < 0x80) {
            if (wordStart) initials += static_cast<char>(std::toupper(u));
            wordStart = false;
        } else if (c == ' ' || c == '.' || c == '-' || c == '\t') {
            wordStart = true;
        } else if (u >= 0x80) {
            wordStart = false;  // a letter beyond ASCII: its word counts once it has an ASCII initial
        }
    }
    return initials.empty() ? "X" : initials.substr(0, 4);
}

std::string AttachmentName(const Instant& start, std::string_view observer, std::string_view originalName) {
    // The minute it began, not the nearest: 20:42:59.9 is still 20:42.
    const UtcReading& u = start.utc;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02dUT-", u.year, u.month, u.day, u.hour, u.minute);
    std::string name = stamp + ObserverInitials(observer);
    const std::size_t slash = originalName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? originalName : originalName.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) {
        std::string extension;
        for (const char c : base.substr(dot + 1))
            if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
                extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!extension.empty()) name += "." + extension.substr(0, 8);
    }
    return name;
}

}  // namespace kestrane
