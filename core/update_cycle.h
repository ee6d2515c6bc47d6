#pragma once
#include <cstdint>

// Entry 0: whole minutes from the clock sample to the next transit of Mars'
// prime meridian (0 to 1477); entry 1: -1, the terminator.
inline constexpr int TransitTableSize = 2;
extern std::int32_t TransitTable[TransitTableSize];

// The picture the icon shows, 1 to 16 (MARS01 ... MARS16).
extern std::uint8_t RotationFrame;
// The frame whose icon name was last copied, 0 for none.
extern std::uint8_t LastFrameShown;
// Resource name of the icon to draw; empty until the first update.
extern char CurrentIconName[7];

inline constexpr int FrameCount = 16;

// Frame for a central meridian in real-time mode.
std::uint8_t RealTimeFrame(double centralMeridian, bool normalRotation);

// Builds the transit table from the degrees still to turn.
void BuildTransitTable(double degreesToTransit);

// One update: clock sample, central meridian, status texts, transit table,
// title and rotation frame.
void RunUpdateCycle();

// RunUpdateCycle, then asks for a repaint and names the icon of a new frame.
void UpdateTick();
