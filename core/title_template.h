#pragma once
#include <cstdint>

// The caption last produced from the template (at most 60 characters).
extern char CurrentTitle[61];
// True when the template holds at least one '~' and so must be expanded.
extern bool TitleHasCodes;

inline constexpr int MaxTitleLength = 60;
inline constexpr int MaxExpansionLength = 121;

// The next transit of Mars' prime meridian as the transit codes show it.
struct TransitReading {
    enum class DirectionKind { Next, Last };
    DirectionKind Direction = DirectionKind::Next;
    std::int32_t IntervalMinutes = 0;  // from the clock sample to the transit
    std::int32_t ClockMinutes = 0;     // local clock time of the transit, minutes after midnight
    bool HasTransit = false;           // false when it falls after midnight
};

// transitEntry is the countdown in minutes from the clock sample (the first
// transit table entry); hour and minute are the sample's.
TransitReading TakeTransitReading(std::int32_t transitEntry, std::uint8_t hour, std::uint8_t minute);

// Called whenever the template has been loaded or edited.
void ScanTitleTemplate();

// Expands the template into CurrentTitle and sets the caption when it changed.
void RefreshTitle();

// The same expansion with a given transit reading.
void RefreshTitleWithReading(const TransitReading& reading);
