// Checks the committed icon pictures as the shell will load them: each .ico is
// read with a parser of our own, so a broken generator cannot hide behind a
// forgiving image library.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

constexpr std::array<Rgb, 16> kVga{{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0x80, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBrightRed{0xFF, 0x00, 0x00};
constexpr Rgb kDarkRed{0x80, 0x00, 0x00};
constexpr Rgb kBrightBlue{0x00, 0x00, 0xFF};

struct Picture {
  int width = 0, height = 0, bitsPerPixel = 0;
  std::array<Rgb, 16> palette{};
  std::array<std::array<Rgb, kSize>, kSize> colour{};  // top row first
  std::array<std::array<bool, kSize>, kSize> mask{};   // set: the screen shows through

  bool Transparent(int x, int y) const { return mask[y][x] && colour[y][x] == Rgb{0, 0, 0}; }
  bool Opaque(int x, int y) const { return !mask[y][x]; }
};

std::string IconDir() { return std::string(KESTRANE_SOURCE_DIR) + "/resources/icons/"; }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a one-image, 32 x 32, 4-bit icon; anything else is reported in `error`.
std::optional<Picture> ParseIco(const std::vector<std::uint8_t>& f, std::string& error) {
  auto u16 = [&](std::size_t at) { return f[at] | f[at + 1] << 8; };
  auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
  if (f.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) != 1) {
    error = "not a one-image icon file";
    return std::nullopt;
  }
  const std::uint32_t size = u32(14), offset = u32(18);
  if (offset + static_cast<std::uint64_t>(size) > f.size() || size < 40) {
    error = "image data runs past the end of the file";
    return std::nullopt;
  }
  Picture p;
  p.width = static_cast<int>(u32(offset + 4));
  p.height = static_cast<int>(u32(offset + 8)) / 2;  // colour image and mask together
  p.bitsPerPixel = u16(offset + 14);
  if (u32(offset) != 40 || u32(offset + 16) != 0 || p.width != kSize || p.height != kSize ||
      p.bitsPerPixel != 4 || f[6] != kSize || f[7] != kSize) {
    error = "not an uncompressed 32 x 32 image of 4 bits per pixel";
    return std::nullopt;
  }
  const std::uint32_t colours = u32(offset + 32) ? u32(offset + 32) : 16;
  const std::size_t paletteAt = offset + 40;
  const std::size_t xorAt = paletteAt + 4 * colours;
  const std::size_t andAt = xorAt + kSize * kSize / 2;
  if (colours > 16 || andAt + kSize * 4 > offset + static_cast<std::size_t>(size)) {
    error = "palette or bitmaps do not fit the image";
    return std::nullopt;
  }
  for (std::uint32_t i = 0; i < colours; ++i)
    p.palette[i] = {f[paletteAt + 4 * i + 2], f[paletteAt + 4 * i + 1], f[paletteAt + 4 * i]};
  for (int row = 0; row < kSize; ++row) {
    const int y = kSize - 1 - row;  // bottom row first
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t byte = f[xorAt + row * 16 + x / 2];
      p.colour[y][x] = p.palette[x % 2 ? byte & 0x0F : byte >> 4];
      p.mask[y][x] = f[andAt + row * 4 + x / 8] & (0x80 >> (x % 8));
    }
  }
  return p;
}

Picture Load(const std::string& name) {
  std::string error;
  const auto p = ParseIco(ReadFile(IconDir() + name + ".ico"), error);
  if (!p) ADD_FAILURE() << name << ".ico: " << error;
  return p.value_or(Picture{});
}

std::string FrameName(int frame) {
  char name[8];
  std::snprintf(name, sizeof name, "MARS%02d", frame);
  return name;
}

std::vector<std::string> AllNames() {
  std::vector<std::string> names{"ICON_KESTRANE"};
  for (int n = 1; n <= 16; ++n) names.push_back(FrameName(n));
  return names;
}

double Luminance(Rgb c) { return (0.30 * c.r + 0.59 * c.g + 0.11 * c.b) / 255.0; }

// Dark markings: dark opaque pixels well inside the disc, clear of its rim.
bool Marking(const Picture& p, int x, int y) {
  const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
  return dx * dx + dy * dy <= 13.0 * 13.0 && p.Opaque(x, y) && Luminance(p.colour[y][x]) < 0.25;
}

// The horizontal shift s (positive: to the left) that best lays the markings
// of `before`, moved by s, onto those of `after`, scored by overlap over union.
int BestLeftwardShift(const Picture& before, const Picture& after) {
  int best = 0;
  double bestScore = -1.0;
  for (int s = -8; s <= 8; ++s) {
    int both = 0, either = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (x + s < 0 || x + s >= kSize) continue;
        const bool a = Marking(before, x + s, y), b = Marking(after, x, y);
        both += a && b;
        either += a || b;
      }
    }
    const double score = either ? static_cast<double>(both) / either : 0.0;
    if (score > bestScore) bestScore = score, best = s;
  }
  return best;
}

class EveryIcon : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryIcon, IsA32By32SixteenColourIconInTheVgaPalette) {
  const Picture p = Load(GetParam());
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.bitsPerPixel, 4);
  EXPECT_EQ(p.palette, kVga);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (p.mask[y][x]) {
        EXPECT_TRUE(p.Transparent(x, y)) << "masked pixel with a colour at " << x << "," << y;
      }
    }
  }
}

TEST_P(EveryIcon, TopCornersClearAndCentreOpaque) {
  const Picture p = Load(GetParam());
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {1, 1}, {30, 1}, {3, 0}, {0, 3}})
    EXPECT_TRUE(p.Transparent(x, y)) << x << "," << y;
  for (int y = 10; y < 22; ++y)
    for (int x = 10; x < 22; ++x) EXPECT_TRUE(p.Opaque(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(IconFiles, EveryIcon, ::testing::ValuesIn(AllNames()));

TEST(MarsFrames, RedDiscWithDarkRimOnAClearSquare) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(FrameName(n));
    const Picture p = Load(FrameName(n));
    for (auto [x, y] : {std::pair{0, 31}, {31, 31}, {1, 30}, {30, 30}})
      EXPECT_TRUE(p.Transparent(x, y)) << x << "," << y;
    int brightRed = 0, opaque = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (!p.Opaque(x, y)) continue;
        ++opaque;
        brightRed += p.colour[y][x] == kBrightRed;
        const bool edge = x == 0 || x == 31 || y == 0 || y == 31 || !p.Opaque(x - 1, y) ||
                          !p.Opaque(x + 1, y) || !p.Opaque(x, y - 1) || !p.Opaque(x, y + 1);
        if (edge) {
          EXPECT_TRUE(p.colour[y][x] == kDarkRed || p.colour[y][x] == kWhite)
              << "rim pixel " << x << "," << y;
        }
      }
    }
    EXPECT_GT(brightRed, opaque / 2);
  }
}

TEST(MarsFrames, PolarCapSitsAtTheBottomEdgeInEveryFrame) {
  auto capOf = [](const Picture& p) {
    std::array<std::array<bool, kSize>, kSize> cap{};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) cap[y][x] = p.Opaque(x, y) && p.colour[y][x] == kWhite;
    return cap;
  };
  const auto first = capOf(Load("MARS01"));
  int lowest = -1, count = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (first[y][x]) {
        ++count;
        lowest = y;
        EXPECT_GE(y, 24) << "cap pixel above the bottom edge at " << x << "," << y;
      }
  EXPECT_GE(count, 10);
  EXPECT_EQ(lowest, 30) << "the cap does not reach the bottom edge of the disc";
  for (int n = 2; n <= 16; ++n) EXPECT_EQ(capOf(Load(FrameName(n))), first) << FrameName(n);
}

// A turn of 22.5 degrees moves a marking at the centre of a 15-pixel disc by
// 15 sin 22.5 = 5.7 pixels and one near the limb by less; the frames measure
// 4 to 5 pixels, seen south up, so to the left.
TEST(MarsFrames, MarkingsDriftRightToLeftByAFewPixels) {
  std::string shifts;
  for (int n = 1; n <= 16; ++n) {
    const int next = n % 16 + 1;
    const int s = BestLeftwardShift(Load(FrameName(n)), Load(FrameName(next)));
    shifts += std::to_string(s) + " ";
    EXPECT_GE(s, 3) << FrameName(n) << " -> " << FrameName(next);
    EXPECT_LE(s, 6) << FrameName(n) << " -> " << FrameName(next);
  }
  RecordProperty("leftward_shifts", shifts);
}

TEST(MarsFrames, AFewGreySpecks) {
  int framesWithSpecks = 0;
  for (int n = 1; n <= 16; ++n) {
    const Picture p = Load(FrameName(n));
    int specks = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        specks += p.Opaque(x, y) && (p.colour[y][x] == kVga[7] || p.colour[y][x] == kVga[8]);
    EXPECT_LE(specks, 8) << FrameName(n);
    framesWithSpecks += specks > 0;
  }
  EXPECT_GE(framesWithSpecks, 12);
}

TEST(KestraneIcon, WhiteBandOfTenRowsCarriesTheNameInBlue) {
  const Picture p = Load("ICON_KESTRANE");
  std::array<bool, kSize> inkedColumn{};
  int ink = 0;
  for (int y = 22; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      ASSERT_TRUE(p.Opaque(x, y)) << x << "," << y;
      const Rgb c = p.colour[y][x];
      EXPECT_TRUE(c == kWhite || c == kBrightBlue) << x << "," << y;
      if (c == kBrightBlue) ++ink, inkedColumn[x] = true;
    }
  }
  for (int x = 0; x < kSize; ++x) EXPECT_EQ(p.colour[22][x], kWhite) << "top row of the band";
  // Eight letters: ink spread over the width in eight runs of columns.
  int runs = 0;
  for (int x = 0; x < kSize; ++x) runs += inkedColumn[x] && (x == 0 || !inkedColumn[x - 1]);
  EXPECT_EQ(runs, 8);
  EXPECT_GE(ink, 60);
  // Above the band: the red disc with its dark markings.
  int red = 0, dark = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < kSize; ++x) {
      red += p.Opaque(x, y) && p.colour[y][x] == kBrightRed;
      dark += Marking(p, x, y);
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(dark, 15);
}

TEST(KestraneIcon, DesktopSizesAreWritten) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = "kestrane-" + std::to_string(size) + ".png";
    const auto f = ReadFile(IconDir() + name);
    ASSERT_GE(f.size(), 24u) << name;
    EXPECT_EQ(std::string(f.begin() + 1, f.begin() + 4), "PNG") << name;
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "IHDR") << name;
    const auto be32 = [&](int at) { return f[at] << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3]; };
    EXPECT_EQ(be32(16), size) << name;
    EXPECT_EQ(be32(20), size) << name;
  }
}

}  // namespace
