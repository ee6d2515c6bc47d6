#pragma once

#include <array>
#include <cstdint>

namespace icongen {

// The sixteen colours of the standard VGA palette in the order old 16-colour
// icons store them, so that colour i and colour 15 - i are complements.
struct Rgb {
  std::uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kVgaPalette{{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};

enum Colour : std::uint8_t {
  kBlack = 0,
  kDarkRed = 1,
  kLightGrey = 8,
  kBrightRed = 9,
  kBrightBlue = 12,
  kWhite = 15,
};

inline constexpr int kIconSize = 32;

// One 32 x 32 picture: a palette index per pixel plus the AND mask.
// A transparent pixel is stored as mask set and colour black.
struct IconImage {
  std::array<std::array<std::uint8_t, kIconSize>, kIconSize> colour{};
  std::array<std::array<bool, kIconSize>, kIconSize> transparent{};

  IconImage() {
    for (auto& row : transparent) row.fill(true);
  }

  void Set(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
    colour[y][x] = c;
    transparent[y][x] = false;
  }
};

}  // namespace icongen
