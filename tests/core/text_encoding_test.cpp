#include "text_encoding.h"

#include <gtest/gtest.h>

namespace kestrane {
namespace {

TEST(TextEncoding, Windows1252AndUtf8ConvertBothWays) {
    const struct {
        const char* windows1252;
        const char* utf8;
    } cases[] = {
        {"Mars C.M.=69.80\xB0", "Mars C.M.=69.80\xC2\xB0"},
        {"caf\xE9 \x80 \x99", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.windows1252), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows1252);
    }
}

TEST(TextEncoding, TypedTextOutsideWindows1252) {
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x99\x82 Mars"), "? Mars") << "a character 1252 lacks";
    EXPECT_EQ(Utf8ToWindows1252("\xB0 raw"), "\xB0 raw") << "bytes that are not UTF-8 are already 8-bit";
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xB0"), "\xC0\xB0") << "an overlong form is not UTF-8";
}

TEST(TextEncoding, Utf8OfEveryLength) {
    const struct {
        char32_t codePoint;
        const char* utf8;
    } cases[] = {{U'A', "A"}, {0xB0, "\xC2\xB0"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F534, "\xF0\x9F\x94\xB4"}};
    for (const auto& c : cases) {
        std::string out = "<";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, std::string("<") + c.utf8) << static_cast<unsigned>(c.codePoint);
    }
}

TEST(TextEncoding, ControlCharactersAreShownAsHexSoALineStaysOneLine) {
    using namespace std::string_view_literals;
    EXPECT_EQ(ControlCharactersEscaped("a\nb\rc\x7F"), "a\\x0Ab\\x0Dc\\x7F");
    EXPECT_EQ(ControlCharactersEscaped("nul\0end"sv), "nul\\x00end");
    EXPECT_EQ(ControlCharactersEscaped("Mars \xB0 C.M."), "Mars \xB0 C.M.") << "8-bit text passes";
}

}  // namespace
}  // namespace kestrane
