/*
 * Turns a saved site into one line of text and back. Reading takes the text apart from the front:
 * latitude, longitude and zone each end at a ';', and what remains is the name. Every part is
 * checked before a site is built, so the caller gets a whole site or none. Writing makes no such
 * checks.
 */
#include "saved_sites.h"

#include <cctype>

namespace kestrane {
namespace {

// Up to the next ';', which is taken off the text; none without one.
std::optional<std::string_view> NextField(std::string_view& text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return field;
}

// Digits with an optional '-', nothing else: a value the program did not
// write itself is better left unread than guessed at.
std::optional<std::int16_t> Hundredths(std::optional<std::string_view> field, long limit) {
    if (!field) return std::nullopt;
    std::string_view digits = *field;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // Five digits are enough for 18000 and keep the sum at 99999 or less, so it cannot overflow.
    // Leading zeros count too: "003565" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The limit applies to the size without its sign, so both directions share it, and 18000 still
    // fits 16 bits.
    if (value > limit) return std::nullopt;
    return static_cast<std::int16_t>(negative ? -value : value);
}

bool ZoneLike(std::string_view zone) {
    // An empty zone passes, as it stands for local mean time.
    if (zone.size() > decltype(SavedSite::zone)::capacity()) return false;
    for (const char c : zone)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' && c != '+') return false;
    return true;
}

bool NameLike(std::string_view name) {
    if (name.empty() || name.size() > decltype(SavedSite::name)::capacity()) return false;
    // Without the cast, Windows-1252 letters from 0x80 up would be negative where char is signed,
    // and be refused as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string SavedSiteKey(std::size_t slot) { return "Site" + std::to_string(slot + 1); }

std::string SavedSiteValue(const SavedSite& site) {
    return std::to_string(site.latitude) + ";" + std::to_string(site.longitude) + ";" + std::string(site.zone.view()) +
           ";" + std::string(site.name.view());
}

std::optional<SavedSite> SavedSiteOf(std::string_view value) {
    // Each call moves value past one field, so these three must stay separate statements in this
    // order.
    const auto latitude = Hundredths(NextField(value), 9000);
    const auto longitude = Hundredths(NextField(value), 18000);
    const auto zone = NextField(value);
    if (!latitude || !longitude || !zone || !ZoneLike(*zone) || !NameLike(value)) return std::nullopt;
    SavedSite site;
    site.latitude = *latitude;
    site.longitude = *longitude;
    site.zone = *zone;
    site.name = value;
    return site;
}

}  // namespace kestrane
