// Draws the program's seventeen icon pictures and its desktop icons.
// Usage: kestrane-icongen <output directory>

#include <cstdio>
#include <filesystem>
#include <string>

#include "icon_files.h"
#include "mars_disc.h"
#include "pixel_font.h"

namespace {

using namespace icongen;

constexpr double kDegreesPerFrame = 22.5;
// The program's own icon shows Syrtis Major above the name band.
constexpr double kKestraneCentralMeridian = 290.0;
constexpr int kBandRows = 10;

IconImage RenderKestraneIcon() {
  IconImage image = RenderMarsDisc(kKestraneCentralMeridian);
  for (int y = kIconSize - kBandRows; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) image.Set(x, y, kWhite);
  const char* name = "Kestrane";
  const int x = (kIconSize - TextWidth(name)) / 2;
  // Lowercase letters sit low in their cells, so the spare row goes above.
  const int y = kIconSize - kBandRows + (kBandRows - kGlyphHeight + 1) / 2;
  DrawText(image, x, y, name, kBrightBlue);
  return image;
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (WriteFileAtomically(path, bytes)) return true;
  std::fprintf(stderr, "kestrane-icongen: cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: kestrane-icongen <output directory>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "kestrane-icongen: %s is not a directory\n", dir.string().c_str());
    return 1;
  }

  bool ok = true;
  for (int frame = 1; frame <= 16; ++frame) {
    char name[16];
    std::snprintf(name, sizeof name, "MARS%02d.ico", frame);
    ok &= Write(dir / name, EncodeIco(RenderMarsDisc((frame - 1) * kDegreesPerFrame)));
  }
  const IconImage kestrane = RenderKestraneIcon();
  ok &= Write(dir / "ICON_KESTRANE.ico", EncodeIco(kestrane));
  const RgbaImage rgba = ToRgba(kestrane);
  for (int size : {16, 32, 48, 64, 128, 256})
    ok &= Write(dir / ("kestrane-" + std::to_string(size) + ".png"), EncodePng(Resize(rgba, size)));
  return ok ? 0 : 1;
}
