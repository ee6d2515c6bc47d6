/*
 * Looks characters up in a table of glyphs drawn as strings; measuring and drawing share that
 * lookup and the one-column gap, so their widths agree.
 */
#include "pixel_font.h"

#include <array>
#include <cstring>

namespace icongen {

namespace {

struct Glyph {
  char ch;
  // Width is read from the first row alone, so a shorter later row would be indexed past its end.
  std::array<const char*, kGlyphHeight> rows;  // '#' ink, '.' paper, equal widths
};

constexpr std::array<Glyph, 7> kGlyphs{{
    {'K', {"#..#", "#.#.", "##..", "#...", "##..", "#.#.", "#..#"}},
    {'e', {"...", "...", ".#.", "#.#", "###", "#..", ".##"}},
    {'s', {"...", "...", ".##", "#..", ".#.", "..#", "##."}},
    {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
    {'a', {"...", "...", "##.", "..#", ".##", "#.#", ".##"}},
    {'n', {"...", "...", "##.", "#.#", "#.#", "#.#", "#.#"}},
}};

const Glyph* Find(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

}  // namespace

int TextWidth(std::string_view text) {
  int width = 0;
  for (char ch : text) {
    const Glyph* g = Find(ch);
    if (!g) return -1;
    // "Kestrane" gives 4 + 7 * 3 + 7 gaps = 32, exactly kIconSize.
    width += static_cast<int>(std::strlen(g->rows[0])) + (width > 0 ? 1 : 0);
  }
  return width;
}

bool DrawText(IconImage& image, int x, int y, std::string_view text, std::uint8_t colour) {
  // Measuring first rules out partial drawing and a null glyph in the loop below.
  if (TextWidth(text) < 0) return false;
  for (char ch : text) {
    const Glyph* g = Find(ch);
    const int w = static_cast<int>(std::strlen(g->rows[0]));
    // Paper pixels keep the background; Set drops ink outside the image.
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < w; ++col)
        if (g->rows[row][col] == '#') image.Set(x + col, y + row, colour);
    x += w + 1;
  }
  return true;
}

}  // namespace icongen
