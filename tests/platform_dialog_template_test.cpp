// The pieces both backends share for dialogs: finding a list entry by the
// start of its text, and dialog units in pixels.
#include <gtest/gtest.h>

#include "dialog_template.h"

namespace {

TEST(FindEntryByPrefix, FindsTheFirstEntryThatBeginsWithTheText) {
    const std::vector<std::string> entries = {"  0:00 GMT Greenwich", "- 5:00 EST Eastern", "- 5:00 EST Other",
                                              "Dark Gray", "\xC9t\xE9", "\x8A" "a"};
    const struct {
        const char* Text;
        int Found;
    } cases[] = {
        {"- 5:00 EST Eastern", 1}, {"- 5:00", 1},   {"dark GRAY", 3}, {"DARK", 3},
        {"\xE9t\xC9", 4},          {"\x9A" "A", 5}, {"", 0},          {"Dark Gray and more", -1},
        {"Gray", -1},              {"  0:00 gmt", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindEntryByPrefix(entries, c.Text), c.Found) << c.Text;
    EXPECT_EQ(FindEntryByPrefix({}, "x"), -1);
}

TEST(DialogUnitsToPixels, ScalesByTheFontAndRoundsToTheNearestPixel) {
    const struct {
        int Units, Base, Divisor, Pixels;
    } cases[] = {{273, 7, 4, 478}, {213, 14, 8, 373}, {4, 7, 4, 7}, {1, 6, 4, 2}, {1, 5, 4, 1}, {0, 7, 4, 0}, {-4, 7, 4, -7}};
    for (const auto& c : cases) EXPECT_EQ(DialogUnitsToPixels(c.Units, c.Base, c.Divisor), c.Pixels) << c.Units;
}

}  // namespace
