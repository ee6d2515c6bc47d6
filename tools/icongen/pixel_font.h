#pragma once

#include <cstdint>
#include <string_view>

#include "icon_image.h"

namespace icongen {

// A hand-drawn font for the program's name at 32 pixels: capitals seven rows
// tall, lowercase five, most glyphs three columns wide so eight letters fit.
inline constexpr int kGlyphHeight = 7;

// Width in pixels of the text with one clear column between letters; -1 if a
// character has no glyph.
int TextWidth(std::string_view text);

// Draws the text with its top-left cell corner at (x, y). Returns false, and
// draws nothing, if a character has no glyph.
bool DrawText(IconImage& image, int x, int y, std::string_view text, std::uint8_t colour);

}  // namespace icongen
