// The line editor on golden bytes: each case is the text before, the
// assignments, and the exact text after. Whatever is not one of the
// assigned keys' values stays byte for byte.
#include "ini_line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_file.h"

namespace kestrane {
namespace {

using namespace std::string_literals;

std::string Edit(const std::string& text, const std::vector<IniAssignment>& values) {
    const auto edited = SetIniValues(text, "Kestrane", values);
    EXPECT_TRUE(edited) << edited.reason();
    return edited ? *edited : std::string();
}

// SimpleIni reads back every assigned value.
void ExpectReadBack(const std::string& text, const std::vector<IniAssignment>& values) {
    IniFile ini;
    ini.LoadText(text);
    for (const auto& v : values) EXPECT_EQ(ini.Value("Kestrane", v.key.c_str()), v.value) << v.key << " in\n" << text;
}

struct Case {
    const char* name;
    std::string before;
    std::vector<IniAssignment> values;
    std::string after;
};

class GoldenEdit : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenEdit, ChangesOnlyWhatItMust) {
    const Case& c = GetParam();
    const std::string after = Edit(c.before, c.values);
    EXPECT_EQ(after, c.after);
    ExpectReadBack(after, c.values);
    EXPECT_EQ(Edit(after, c.values), after) << "a second edit changes nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    IniLineEditor, GoldenEdit,
    ::testing::Values(
        Case{"ValueReplacedInPlace", "; c\n[Kestrane]\n  radio1 = 0 \nOther=1\n", {{"Radio1", "1"}},
             "; c\n[Kestrane]\n  radio1 = 1 \nOther=1\n"},
        Case{"CrlfKeptAndUsedForNewLines", "[Kestrane]\r\nRadio1=0\r\n", {{"Radio1", "1"}, {"Radio2", "0"}},
             "[Kestrane]\r\nRadio1=1\r\nRadio2=0\r\n"},
        Case{"CrAloneKept", "[Kestrane]\rRadio1=0\r", {{"Radio2", "5"}}, "[Kestrane]\rRadio1=0\rRadio2=5\r"},
        // Found by the fuzzer: a CR of ours before the LF of a blank line would have made one CRLF of them.
        Case{"MixedLineEndsKeyAddedWithTheLineEndOfTheLineBefore", "[Kestrane]\rRadio1=0\n\n[Other]\r",
             {{"Radio2", "5"}}, "[Kestrane]\rRadio1=0\nRadio2=5\n\n[Other]\r"},
        Case{"AppendedAfterTheLastNonBlankLineOfTheSection",
             "[Kestrane]\nRadio1=1\n; about the next section\n\n\n[Other]\nx=1\n", {{"Radio2", "0"}},
             "[Kestrane]\nRadio1=1\n; about the next section\nRadio2=0\n\n\n[Other]\nx=1\n"},
        Case{"SectionAppendedWithoutBlankLine", "[Other]\nx=1\n", {{"Radio1", "1"}},
             "[Other]\nx=1\n[Kestrane]\nRadio1=1\n"},
        Case{"NoTrailingLineEnd", "[Other]\r\nx=1", {{"Radio1", "1"}}, "[Other]\r\nx=1\r\n[Kestrane]\r\nRadio1=1\r\n"},
        Case{"NoTrailingLineEndInTheSection", "[Kestrane]\nRadio1=0", {{"Radio1", "1"}, {"Radio2", "0"}},
             "[Kestrane]\nRadio1=1\nRadio2=0\n"},
        Case{"EmptyText", "", {{"Radio1", "1"}}, "[Kestrane]\nRadio1=1\n"},
        Case{"Utf8ByteOrderMarkKept", "\xEF\xBB\xBF[Kestrane]\nRadio1=0\n", {{"Radio1", "1"}},
             "\xEF\xBB\xBF[Kestrane]\nRadio1=1\n"},
        Case{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {{"Radio1", "1"}}, "\xEF\xBB\xBF[Kestrane]\nRadio1=1\n"},
        Case{"LastDuplicateIsTheOneEdited", "[Kestrane]\nRadio1=0\nRadio1=0\n", {{"Radio1", "1"}},
             "[Kestrane]\nRadio1=0\nRadio1=1\n"},
        Case{"DuplicatedSections",
             "[Kestrane]\nRadio1=0\nRadio2=0\n[Other]\nRadio1=9\n[KESTRANE]\nRadio1=0\n\n[Log]\nx=1\n",
             {{"Radio1", "1"}, {"Radio2", "1"}, {"Radio3", "1"}},
             "[Kestrane]\nRadio1=0\nRadio2=1\n[Other]\nRadio1=9\n[KESTRANE]\nRadio1=1\nRadio3=1\n\n[Log]\nx=1\n"},
        Case{"QuotesElsewhereKept", "[Other]\nName=\"  x  \"\n[Kestrane]\nIconTitle=old\n", {{"IconTitle", "  ~C  "}},
             "[Other]\nName=\"  x  \"\n[Kestrane]\nIconTitle=\"  ~C  \"\n"},
        Case{"EmptyHeaderKept", "[]\nx=1\n[Kestrane]\n", {{"Radio1", "1"}}, "[]\nx=1\n[Kestrane]\nRadio1=1\n"},
        Case{"ContinuationAndLinesWithoutEqualsKept", "[Kestrane]\nPath=a\\\n  b\nwords only\n", {{"Radio1", "1"}},
             "[Kestrane]\nPath=a\\\n  b\nwords only\nRadio1=1\n"},
        Case{"NulByteAndWhatFollowsKept", "[Kestrane]\nRadio1=0\n\0[Kestrane]\nRadio2=7\n"s, {{"Radio2", "1"}},
             "[Kestrane]\nRadio1=0\nRadio2=1\n\0[Kestrane]\nRadio2=7\n"s},
        Case{"NulByteInsideALine", "x=a\0b\n"s, {{"Radio1", "1"}}, "x=a\n[Kestrane]\nRadio1=1\n\0b\n"s},
        // In our section the new keys go before the line a NUL cuts, which stays whole.
        Case{"NulByteInsideTheSectionsLastLine", "[Kestrane]\nRadio1=0\nx=a\0b\n"s, {{"Radio2", "1"}},
             "[Kestrane]\nRadio1=0\nRadio2=1\nx=a\0b\n"s},
        Case{"LoneBracketAtTheEnd", "[Other]\nx=1\n[\n", {{"Radio1", "1"}}, "[Other]\nx=1\n[Kestrane]\nRadio1=1\n[\n"},
        Case{"BrokenHeaderEndsTheSection", "[Kestrane]\nRadio1=0\n[Other\nRadio1=5\n", {{"Radio1", "1"}, {"Radio2", "2"}},
             "[Kestrane]\nRadio1=1\nRadio2=2\n[Other\nRadio1=5\n"},
        Case{"HeaderOverALineEnd", "[\n Kestrane ]\nRadio1=0\n", {{"Radio1", "1"}}, "[\n Kestrane ]\nRadio1=1\n"},
        Case{"KeyOnlyInAnotherSection", "[Other]\nRadio1=0\n", {{"Radio1", "1"}},
             "[Other]\nRadio1=0\n[Kestrane]\nRadio1=1\n"},
        Case{"EmptyValueFilled", "[Kestrane]\nRadio1=\nRadio2 =  \n", {{"Radio1", "1"}, {"Radio2", "2"}},
             "[Kestrane]\nRadio1=1\nRadio2 =  2\n"},
        Case{"CommentLookingKeysAreNotKeys", "[Kestrane]\n;Radio1=0\n# Radio1=0\n", {{"Radio1", "1"}},
             "[Kestrane]\n;Radio1=0\n# Radio1=0\nRadio1=1\n"},
        Case{"QuotedValueReplacedWithItsQuotes", "[Kestrane]\nIconTitle=\"  old  \"  \r\n", {{"IconTitle", "new"}},
             "[Kestrane]\nIconTitle=new  \r\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(IniLineEditor, QuotesWhatSimpleIniWouldOtherwiseChange) {
    EXPECT_EQ(QuotedIniValue("plain"), "plain");
    EXPECT_EQ(QuotedIniValue(""), "");
    EXPECT_EQ(QuotedIniValue(" lead"), "\" lead\"");
    EXPECT_EQ(QuotedIniValue("trail\t"), "\"trail\t\"");
    EXPECT_EQ(QuotedIniValue("\"quoted\""), "\"\"quoted\"\"");
    EXPECT_EQ(QuotedIniValue("\""), "\"");
    EXPECT_EQ(QuotedIniValue("\"half"), "\"half");
    for (const char* value : {" lead", "trail ", "\"quoted\"", "\"\"", " \"a\"", "\"a ", "   "}) {
        const std::string text = Edit("", {{"IconTitle", value}});
        ExpectReadBack(text, {{"IconTitle", value}});
    }
}

TEST(IniLineEditor, RefusesAValueThatWouldBreakItsLine) {
    for (const std::string& value : {"a\nb"s, "a\rb"s, "a\0b"s}) {
        const auto edited = SetIniValues("[Kestrane]\n", "Kestrane", {{"IconTitle", value}});
        ASSERT_FALSE(edited);
        EXPECT_EQ(edited.reason(), "The value of IconTitle holds a line break");
    }
}

TEST(FileText, Utf16DecodesAndEncodesWithoutLoss) {
    const std::string le = "\xFF\xFE[\0K\0\x42\x26\r\0\n\0\x3D\xD8\x00\xDE"s;  // "[K♂\r\n" and U+1F600
    const auto text = DecodeFileText(le);
    ASSERT_TRUE(text) << text.reason();
    EXPECT_EQ(text->encoding, FileEncoding::Utf16LE);
    EXPECT_EQ(text->text, "[K\xE2\x99\x82\r\n\xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeFileText(*text), le);

    const std::string be = "\xFE\xFF\0[\0K"s;
    const auto big = DecodeFileText(be);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->encoding, FileEncoding::Utf16BE);
    EXPECT_EQ(EncodeFileText(*big), be);
}

TEST(FileText, EncodingsItCannotReadAreNamed) {
    const struct {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"\xFF\xFE\0\0[\0\0\0"s, "UTF-32 text, which Kestrane cannot read"},
        {"\0\0\xFE\xFF\0\0\0["s, "UTF-32 text, which Kestrane cannot read"},
        {"[\0K\0"s, "UTF-16 text without a byte order mark, which Kestrane cannot read safely"},
        {"\0[\0K"s, "UTF-16 text without a byte order mark, which Kestrane cannot read safely"},
        {"\xFF\xFE[\0K"s, "Not valid UTF-16 text (an odd number of bytes)"},
        {"\xFF\xFE\x00\xD8[\0"s, "Not valid UTF-16 text (a lone surrogate)"},
        {"\xFE\xFF\xDC\x00"s, "Not valid UTF-16 text (a lone surrogate)"},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeFileText(c.bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.reason(), c.problem);
    }
    EXPECT_TRUE(DecodeFileText("\xEF\xBB\xBF[Kestrane]\n")) << "UTF-8 with its mark is 8-bit text";
    EXPECT_TRUE(DecodeFileText(""));
    EXPECT_TRUE(DecodeFileText("\0\0"s)) << "NUL bytes alone are no sign of UTF-16";
}

}  // namespace
}  // namespace kestrane
