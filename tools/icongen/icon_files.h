#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "icon_image.h"

namespace icongen {

// The bytes of a one-image .ico: 32 x 32, 4 bits per pixel, VGA palette, AND mask.
std::vector<std::uint8_t> EncodeIco(const IconImage& image);

// 8-bit RGBA pixels, row by row from the top.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

RgbaImage ToRgba(const IconImage& image);
// Whole multiples keep the pixel art crisp; other sizes are averaged by area.
RgbaImage Resize(const RgbaImage& source, int size);

// A PNG written with stored deflate blocks: larger than a compressed one, but
// it needs nothing beyond the standard library.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

// Writes through a temporary file and a rename, so a failed run leaves the
// committed file as it was. Returns false on failure.
bool WriteFileAtomically(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes);

}  // namespace icongen
