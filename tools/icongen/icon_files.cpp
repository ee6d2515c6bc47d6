#include "icon_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <fstream>
#include <system_error>

namespace icongen {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const IconImage& image) {
  constexpr std::uint32_t kHeaderSize = 40;
  constexpr std::uint32_t kXorSize = kIconSize * kIconSize / 2;
  constexpr std::uint32_t kAndSize = kIconSize * 4;  // 32 bits, already a whole dword
  constexpr std::uint32_t kImageSize = kHeaderSize + 16 * 4 + kXorSize + kAndSize;

  std::vector<std::uint8_t> out;
  // Directory: reserved, type 1 (icon), one entry.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  out.push_back(kIconSize);
  out.push_back(kIconSize);
  out.push_back(16);  // colours
  out.push_back(0);
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, kImageSize);
  Put32(out, 6 + 16);

  // The bitmap header counts the XOR image and the mask together: twice the height.
  Put32(out, kHeaderSize);
  Put32(out, kIconSize);
  Put32(out, 2 * kIconSize);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // uncompressed
  Put32(out, kXorSize + kAndSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  for (const Rgb& c : kVgaPalette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // Bitmaps are stored bottom row first.
  for (int y = kIconSize - 1; y >= 0; --y)
    for (int x = 0; x < kIconSize; x += 2)
      out.push_back(static_cast<std::uint8_t>((image.colour[y][x] << 4) | image.colour[y][x + 1]));
  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int byte = 0; byte < 4; ++byte) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (image.transparent[y][byte * 8 + bit]) bits |= static_cast<std::uint8_t>(0x80 >> bit);
      out.push_back(bits);
    }
  }
  return out;
}

RgbaImage ToRgba(const IconImage& image) {
  RgbaImage out{kIconSize, kIconSize, {}};
  out.pixels.reserve(kIconSize * kIconSize * 4);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const Rgb c = kVgaPalette[image.colour[y][x]];
      const bool clear = image.transparent[y][x];
      out.pixels.insert(out.pixels.end(),
                        {clear ? std::uint8_t{0} : c.r, clear ? std::uint8_t{0} : c.g,
                         clear ? std::uint8_t{0} : c.b, clear ? std::uint8_t{0} : std::uint8_t{255}});
    }
  }
  return out;
}

RgbaImage Resize(const RgbaImage& source, int size) {
  RgbaImage out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  if (size % source.width == 0) {
    const int factor = size / source.width;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int k = 0; k < 4; ++k)
          out.pixels[(y * size + x) * 4 + k] =
              source.pixels[((y / factor) * source.width + x / factor) * 4 + k];
    return out;
  }
  // Area average with premultiplied alpha, so clear pixels add no black fringe.
  const double scale = static_cast<double>(source.width) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double acc[4] = {0, 0, 0, 0};
      double area = 0.0;
      const double x0 = x * scale, x1 = (x + 1) * scale;
      const double y0 = y * scale, y1 = (y + 1) * scale;
      for (int sy = static_cast<int>(y0); sy < source.height && sy < y1; ++sy) {
        const double hy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < source.width && sx < x1; ++sx) {
          const double w = hy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          if (w <= 0.0) continue;
          const std::uint8_t* p = &source.pixels[(sy * source.width + sx) * 4];
          const double a = p[3] / 255.0;
          for (int k = 0; k < 3; ++k) acc[k] += w * a * p[k];
          acc[3] += w * p[3];
          area += w;
        }
      }
      std::uint8_t* q = &out.pixels[(y * size + x) * 4];
      const double alpha = acc[3] / area;
      for (int k = 0; k < 3; ++k)
        q[k] = alpha > 0.0 ? static_cast<std::uint8_t>(std::lround(acc[k] / area / (alpha / 255.0))) : 0;
      q[3] = static_cast<std::uint8_t>(std::lround(alpha));
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  // Pixel art has a handful of colours: an indexed image is four times smaller,
  // which matters with stored (uncompressed) blocks.
  std::map<std::uint32_t, std::uint8_t> indexOf;
  bool indexed = true;
  for (std::size_t i = 0; i < image.pixels.size() && indexed; i += 4) {
    std::uint32_t key = 0;
    for (int k = 0; k < 4; ++k) key = (key << 8) | image.pixels[i + k];
    if (indexOf.contains(key)) continue;
    if (indexOf.size() == 256) indexed = false;
    else indexOf.emplace(key, static_cast<std::uint8_t>(indexOf.size()));
  }

  std::vector<std::uint8_t> header;
  Put32BigEndian(header, static_cast<std::uint32_t>(image.width));
  Put32BigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, static_cast<std::uint8_t>(indexed ? 3 : 6), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  if (indexed) {
    std::vector<std::uint8_t> palette(indexOf.size() * 3), alpha(indexOf.size());
    for (const auto& [key, index] : indexOf) {
      palette[index * 3] = static_cast<std::uint8_t>(key >> 24);
      palette[index * 3 + 1] = static_cast<std::uint8_t>(key >> 16);
      palette[index * 3 + 2] = static_cast<std::uint8_t>(key >> 8);
      alpha[index] = static_cast<std::uint8_t>(key);
    }
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "tRNS", alpha);
  }

  // Each row starts with filter type 0 (none).
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      if (indexed) {
        const std::uint32_t key = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                  (std::uint32_t{p[2]} << 8) | p[3];
        raw.push_back(indexOf.at(key));
      } else {
        raw.insert(raw.end(), p, p + 4);
      }
    }
  }

  std::vector<std::uint8_t> zlib{0x78, 0x01};
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);
    Put16(zlib, static_cast<std::uint32_t>(len));
    Put16(zlib, static_cast<std::uint32_t>(~len & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32BigEndian(zlib, (b << 16) | a);
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  return out;
}

bool WriteFileAtomically(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace icongen
