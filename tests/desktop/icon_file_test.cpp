// Reading the program's icon files with our own decoder: the seventeen
// pictures, transparency from the mask, and damaged files that must be
// refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "icon_file.h"
#include "test_support.h"

namespace kestrane {
namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<unsigned char> IconBytes(const std::string& name) {
    return Bytes(ReadFile(std::string(KESTRANE_SOURCE_DIR) + "/resources/icons/" + name + ".ico"));
}

void PutLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<unsigned char>(value >> (8 * k)));
}

// A 2 x 2, 4-bit icon: palette 0 black, 1 white. Top row: black masked,
// white masked; bottom row: black unmasked, white unmasked.
std::vector<unsigned char> TinyIcon() {
    std::vector<unsigned char> icon;
    PutLittle(icon, 0, 2);
    PutLittle(icon, 1, 2);
    PutLittle(icon, 1, 2);
    const std::uint32_t imageSize = 40 + 16 * 4 + 4 * 2 + 4 * 2;
    icon.insert(icon.end(), {2, 2, 16, 0});
    PutLittle(icon, 1, 2);
    PutLittle(icon, 4, 2);
    PutLittle(icon, imageSize, 4);
    PutLittle(icon, 22, 4);
    PutLittle(icon, 40, 4);
    PutLittle(icon, 2, 4);
    PutLittle(icon, 4, 4);  // colour image and mask
    PutLittle(icon, 1, 2);
    PutLittle(icon, 4, 2);
    for (int k = 0; k < 6; ++k) PutLittle(icon, 0, 4);
    PutLittle(icon, 0x000000, 4);
    PutLittle(icon, 0xFFFFFF, 4);
    for (int k = 2; k < 16; ++k) PutLittle(icon, 0x808080, 4);
    icon.insert(icon.end(), {0x01, 0, 0, 0});  // bottom row: black, white
    icon.insert(icon.end(), {0x01, 0, 0, 0});  // top row: black, white
    icon.insert(icon.end(), {0x00, 0, 0, 0});  // bottom row mask: none
    icon.insert(icon.end(), {0xC0, 0, 0, 0});  // top row mask: both
    return icon;
}

TEST(IconFile, MaskOverBlackIsTransparentAndOverAColourKeepsIt) {
    const auto icon = TinyIcon();
    IconPicture picture;
    ASSERT_TRUE(DecodeIconFile(icon.data(), icon.size(), picture));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}));
}

TEST(IconFile, EveryProgramIconIsA32By32PictureOnATransparentSquare) {
    std::vector<std::string> names = {"ICON_KESTRANE"};
    for (int frame = 1; frame <= 16; ++frame) names.push_back((frame < 10 ? "MARS0" : "MARS") + std::to_string(frame));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = IconBytes(name);
        IconPicture picture;
        ASSERT_TRUE(DecodeIconFile(bytes.data(), bytes.size(), picture));
        ASSERT_EQ(picture.width, 32);
        ASSERT_EQ(picture.height, 32);
        EXPECT_EQ(picture.pixels[0] >> 24, 0u) << "the corner shows the screen through";
        EXPECT_EQ(picture.pixels[16 * 32 + 16] >> 24, 0xFFu) << "the disc is solid";
    }
}

TEST(IconFile, DamagedFilesAreRefusedWithoutHarm) {
    const auto good = IconBytes("MARS01");
    IconPicture picture;
    for (std::size_t length = 0; length < good.size(); length += 7) {
        EXPECT_FALSE(DecodeIconFile(good.data(), length, picture)) << length;
        EXPECT_TRUE(picture.pixels.empty());
    }
    auto huge = good;  // a bitmap 65535 pixels wide
    huge[22 + 4] = 0xFF;
    huge[22 + 5] = 0xFF;
    EXPECT_FALSE(DecodeIconFile(huge.data(), huge.size(), picture));
    const auto text = Bytes("not an icon at all, just some text in a file");
    EXPECT_FALSE(DecodeIconFile(text.data(), text.size(), picture));
    EXPECT_FALSE(DecodeIconFile(nullptr, 0, picture));
}

}  // namespace
}  // namespace kestrane
