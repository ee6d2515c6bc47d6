#include "icon_file.h"

namespace kestrane {
namespace {

std::uint32_t ReadLittle(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | p[k];
    return value;
}

constexpr std::size_t DirectoryHeaderSize = 6;
constexpr std::size_t DirectoryEntrySize = 16;
constexpr std::size_t BitmapHeaderSize = 40;
constexpr int LargestSide = 256;

}  // namespace

bool DecodeIconFile(const unsigned char* data, std::size_t size, IconPicture& picture) {
    picture = IconPicture{};
    if (!data || size < DirectoryHeaderSize + DirectoryEntrySize) return false;
    if (ReadLittle(data, 2) != 0 || ReadLittle(data + 2, 2) != 1 || ReadLittle(data + 4, 2) < 1) return false;

    const unsigned char* entry = data + DirectoryHeaderSize;
    const std::size_t imageSize = ReadLittle(entry + 8, 4);
    const std::size_t imageOffset = ReadLittle(entry + 12, 4);
    if (imageOffset > size || imageSize > size - imageOffset || imageSize < BitmapHeaderSize) return false;

    const unsigned char* bitmap = data + imageOffset;
    if (ReadLittle(bitmap, 4) != BitmapHeaderSize) return false;  // PNG-compressed images are not used here
    const auto width = static_cast<std::int32_t>(ReadLittle(bitmap + 4, 4));
    const auto doubledHeight = static_cast<std::int32_t>(ReadLittle(bitmap + 8, 4));
    const unsigned bitCount = ReadLittle(bitmap + 14, 2);
    const unsigned compression = ReadLittle(bitmap + 16, 4);
    unsigned paletteCount = ReadLittle(bitmap + 32, 4);
    const int height = doubledHeight / 2;  // the header counts the colour image and the mask
    if (width <= 0 || width > LargestSide || height <= 0 || height > LargestSide || compression != 0) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) return false;
    if (paletteCount == 0 || paletteCount > (1u << bitCount)) paletteCount = 1u << bitCount;

    // Rows are padded to whole 32-bit words and stored bottom row first.
    const std::size_t colourStride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t paletteBytes = static_cast<std::size_t>(paletteCount) * 4;
    const std::size_t needed = BitmapHeaderSize + paletteBytes + (colourStride + maskStride) * height;
    if (needed > imageSize) return false;

    const unsigned char* palette = bitmap + BitmapHeaderSize;
    const unsigned char* colours = palette + paletteBytes;
    const unsigned char* mask = colours + colourStride * height;

    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* colourRow = colours + colourStride * (height - 1 - y);
        const unsigned char* maskRow = mask + maskStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
            const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
            const unsigned index = (colourRow[bit / 8] >> shift) & ((1u << bitCount) - 1);
            std::uint32_t rgb = 0;
            if (index < paletteCount) {
                const unsigned char* quad = palette + index * 4;  // blue, green, red, reserved
                rgb = (static_cast<std::uint32_t>(quad[2]) << 16) | (quad[1] << 8) | quad[0];
            }
            const bool masked = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            picture.pixels[static_cast<std::size_t>(y) * width + x] = masked && rgb == 0 ? 0u : 0xFF000000u | rgb;
        }
    }
    return true;
}

}  // namespace kestrane
