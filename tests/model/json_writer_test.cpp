// kestrane-cm's one JSON writer: strings that are always valid JSON and never
// steer a terminal, numbers as asked, and the two layouts its commands print.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json_writer.h"

namespace kestrane {
namespace {

std::string Quoted(std::string_view text) { return JsonWriter().string(text).text(); }

TEST(JsonWriterString, EscapesWhatMustBeAndPassesValidUtf8) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a \"b\" c\\d", "\"a \\\"b\\\" c\\\\d\""},
        {std::string("nul\0end", 7), "\"nul\\u0000end\""},
        {"\t\n\r\x1b[31m", "\"\\u0009\\u000a\\u000d\\u001b[31m\""},
        {"del\x7f", "\"del\\u007f\""},
        {"c1 \xc2\x85 \xc2\x9b", "\"c1 \\u0085 \\u009b\""},  // NEL and CSI, as a terminal reads them
        {"\xc2\xa0\xc2\xb0 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\xad", "\"\xc2\xa0\xc2\xb0 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\xad\""},
        // Not UTF-8: each byte that starts no valid sequence stands as U+FFFD.
        {"\x80", "\"\\ufffd\""},
        {"end \xc3", "\"end \\ufffd\""},
        {"\xe6\x97", "\"\\ufffd\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},          // an overlong '/'
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
        {"\xb0 degrees", "\"\\ufffd degrees\""},     // a Windows-1252 degree sign
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.in), c.out) << c.in;
}

TEST(JsonWriterNumber, WritesTheDecimalsAskedAndNullForNoNumber) {
    EXPECT_EQ(JsonWriter().number(290, 6).text(), "290.000000");
    EXPECT_EQ(JsonWriter().number(-15.8866, 3).text(), "-15.887");
    EXPECT_EQ(JsonWriter().number(0.0005, 3).text(), "0.001");
    EXPECT_EQ(JsonWriter().number(std::nan(""), 3).text(), "null");
    EXPECT_EQ(JsonWriter().number(INFINITY, 3).text(), "null");
    EXPECT_EQ(JsonWriter().shortestNumber(35.68).text(), "35.68");
    EXPECT_EQ(JsonWriter().shortestNumber(-0.0).text(), "0");
    EXPECT_EQ(JsonWriter().shortestNumber(-118.24).text(), "-118.24");
    EXPECT_EQ(JsonWriter().integer(-1).text(), "-1");
    EXPECT_EQ(JsonWriter().boolean(false).text(), "false");
}

TEST(JsonWriterLayout, OneLineAndEntryPerLineAsTheCommandsPrintThem) {
    using Layout = JsonWriter::Layout;
    JsonWriter one;
    one.beginObject().key("a").integer(1).key("b").beginArray().integer(2).integer(3).endArray();
    one.key("c").beginArray().endArray().key("d").beginObject().endObject().endObject();
    EXPECT_EQ(one.text(), "{\"a\": 1, \"b\": [2, 3], \"c\": [], \"d\": {}}");

    JsonWriter records;
    records.beginArray(Layout::EntryPerLine);
    records.beginObject().key("ut").string("x").endObject();
    records.beginObject().key("ut").string("y").endObject();
    EXPECT_EQ(records.endArray().text(), "[\n  {\"ut\": \"x\"},\n  {\"ut\": \"y\"}\n]");
    EXPECT_EQ(JsonWriter().beginArray(Layout::EntryPerLine).endArray().text(), "[]");

    // The night's shape: members a line each, its arrays indented under them.
    JsonWriter night;
    night.beginObject(Layout::EntryPerLine).key("date").string("2026-12-22").key("zone").null();
    night.key("spans").beginArray(Layout::EntryPerLine);
    night.beginObject().key("from").integer(1).endObject().beginObject().key("from").integer(2).endObject();
    night.endArray().key("windows").beginArray(Layout::EntryPerLine).endArray().endObject();
    EXPECT_EQ(night.text(),
              "{\"date\": \"2026-12-22\",\n \"zone\": null,\n \"spans\": [\n   {\"from\": 1},\n   {\"from\": 2}\n ],\n"
              " \"windows\": []}");
}

}  // namespace
}  // namespace kestrane
