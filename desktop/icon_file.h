#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrane {

// One picture of an icon file, as 0xAARRGGBB pixels, top row first.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes the first image of a Windows icon file with a 1-, 4- or 8-bit
// palette and an AND mask. Where the mask is set and the colour is black the
// pixel is transparent (the screen shows through); a set mask over another
// colour would invert the screen, which a picture cannot do, so that pixel
// keeps its colour. Returns false, leaving picture empty, for anything else
// or for a damaged file.
bool DecodeIconFile(const unsigned char* data, std::size_t size, IconPicture& picture);

}  // namespace kestrane
