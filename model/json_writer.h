#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// kestrane-cm's JSON, written in order. A container is laid out on one line
// ({"a": 1, "b": 2}) or one entry a line: an array's entries each on a line
// of their own two columns in from the line it opened on, its bracket back
// there ([\n  {...},\n  {...}\n]); an object's members after the first a
// column in, its brace closing the last one ({"a": 1,\n "b": 2}). An empty
// array stays [].
class JsonWriter {
public:
    enum class Layout { OneLine, EntryPerLine };

    JsonWriter& beginObject(Layout layout = Layout::OneLine);
    JsonWriter& endObject();
    JsonWriter& beginArray(Layout layout = Layout::OneLine);
    JsonWriter& endArray();
    // An object's next member; its value follows.
    JsonWriter& key(std::string_view name);

    // UTF-8 text as it is, quotes, backslashes and control characters (C0,
    // DEL and the C1 controls U+0080..U+009F) escaped, and each byte of an
    // invalid sequence as U+FFFD, so that the output is always valid JSON.
    JsonWriter& string(std::string_view text);
    // In fixed notation with the decimals given; null when not finite.
    JsonWriter& number(double value, int decimals);
    // As ShortestNumber writes it.
    JsonWriter& shortestNumber(double value);
    JsonWriter& integer(long long value);
    // A number already written out, as the key=value lines show it too.
    JsonWriter& numeral(std::string_view digits);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    const std::string& text() const { return out_; }

private:
    struct Open {
        bool object;
        Layout layout;
        int column;  // where the line it opened on starts
        int entries;
    };
    void beforeValue();
    void newLine(int column);
    std::string out_;
    std::vector<Open> open_;
    int lineColumn_ = 0;
};

// A number in its shortest form that reads back as the same double, in
// fixed notation, and 0 for -0: 5, -5.5, 0.1.
std::string ShortestNumber(double value);

}  // namespace kestrane
