#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fixed_text.h"

namespace kestrane {

// A site the observer keeps besides the current one: home, a dark site, a
// remote telescope. The numbers are the current site's: hundredths of a
// degree, north and east positive.
struct SavedSite {
    FixedText<49> name;  // the program's Windows-1252 text, never empty
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    FixedText<65> zone;  // a tz database name; empty: local mean time

    friend bool operator==(const SavedSite&, const SavedSite&) = default;
};

inline constexpr std::size_t SavedSiteCount = 8;

// One of the keys Site1 ... Site8 as the program holds it.
struct SavedSiteSlot {
    std::optional<SavedSite> site;  // none: empty, or a value the program cannot read
    // The file holds this key and nobody changed it since: a save leaves the
    // file's line as it is, so a hand-edited value keeps its very bytes.
    bool asInFile = false;
    // The file holds something here the program could not read: the slot is
    // not free for a new site, so saving one never overwrites it unseen.
    bool unreadable = false;

    bool free() const { return !site && !unreadable; }
    friend bool operator==(const SavedSiteSlot&, const SavedSiteSlot&) = default;
};
using SavedSiteSlots = std::array<SavedSiteSlot, SavedSiteCount>;

// "Site1" ... "Site8", for slot 0 to 7.
std::string SavedSiteKey(std::size_t slot);

// The value "3565;13974;Asia/Tokyo;Tokyo home": the name goes last, so it
// may hold any character, ';' and '=' and quotes included.
std::string SavedSiteValue(const SavedSite& site);

// None for a value not of that form: numbers other than plain integers
// within -9000..9000 and -18000..18000, a zone with characters no tz name
// has, an empty or too long name, a control character.
std::optional<SavedSite> SavedSiteOf(std::string_view value);

}  // namespace kestrane
