/*
 * Builds JSON text by appending to one string, with a stack of open containers that decides
 * commas, spaces and line breaks. Each value, container or scalar, passes through beforeValue,
 * which separates it from the entry before it; inside an object, key has done that already. The
 * caller keeps the order: key needs an open object and is followed by one value, and each begin
 * call is matched by its own end call, since these read or pop the top of the stack.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kestrane {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` and its code
// point, or 0 for a byte that starts none (stray, overlong, surrogate, past U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, char32_t& code) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
    // comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts from 2, becomes 2 * 64 + 2 = 130,
        // then 130 * 64 + 44 = 8364, which is U+20AC. `least` catches overlong forms: C0 80
        // decodes to 0, below 0x80.
        code = code << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || surrogate || code > 0x10FFFF ? 0 : length;
}

void AppendEscaped(std::string& out, char32_t code) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
    out += escaped;
}

}  // namespace

std::string ShortestNumber(double value) {
    // -0 prints as 0; whole hours without a fraction; others as short as
    // they read back to the same double, never with an exponent.
    if (value == 0) value = 0;
    char text[400];  // the longest fixed form of a double in -24..24 is about 330 characters
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc()) return std::to_string(value);
    return std::string(text, end);
}

// `lineColumn_` remembers where the current line starts, because a container opened later on this
// line indents from there and not from its bracket.
void JsonWriter::newLine(int column) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(column), ' ');
    lineColumn_ = column;
}

void JsonWriter::beforeValue() {
    if (open_.empty()) return;
    Open& in = open_.back();
    if (in.object) return;  // its key has placed it
    if (in.entries > 0) out_ += ',';
    if (in.layout == Layout::EntryPerLine) newLine(in.column + 2);
    else if (in.entries > 0) out_ += ' ';
    ++in.entries;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    Open& in = open_.back();
    if (in.entries > 0) {
        out_ += ',';
        if (in.layout == Layout::EntryPerLine) newLine(in.column + 1);
        else out_ += ' ';
    }
    ++in.entries;
    string(name);
    out_ += ": ";
    return *this;
}

JsonWriter& JsonWriter::beginObject(Layout layout) {
    beforeValue();
    // Pushed after beforeValue, so that the container counts as an entry of its parent and takes
    // the column of the line it really stands on.
    open_.push_back({true, layout, lineColumn_, 0});
    out_ += '{';
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    open_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray(Layout layout) {
    beforeValue();
    open_.push_back({false, layout, lineColumn_, 0});
    out_ += '[';
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    // Copied, since pop_back destroys the entry that the closing line still needs.
    const Open closing = open_.back();
    open_.pop_back();
    if (closing.layout == Layout::EntryPerLine && closing.entries > 0) newLine(closing.column);
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    beforeValue();
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Sequence(text.substr(i), code);
        if (length == 0) {
            // Only one byte is skipped, so the next is tried as a fresh start: E2 before a letter
            // gives one replacement and the letter survives.
            out_ += "\\ufffd";
            ++i;
            continue;
        }
        if (code == '"' || code == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(code);
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            // C1 controls steer a terminal as C0 ones do.
            AppendEscaped(out_, code);
        } else {
            out_.append(text.substr(i, length));
        }
        i += length;
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::number(double value, int decimals) {
    // JSON has no form for infinity or NaN. A number too long for the buffer becomes null as well:
    // 1e300 with 100 decimals needs 402 characters.
    if (!std::isfinite(value)) return null();
    char text[400];
    const auto done = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return numeral(done.ec == std::errc() ? std::string_view(text, done.ptr - text) : std::string_view("null"));
}

JsonWriter& JsonWriter::shortestNumber(double value) {
    if (!std::isfinite(value)) return null();
    return numeral(ShortestNumber(value));
}

JsonWriter& JsonWriter::integer(long long value) { return numeral(std::to_string(value)); }

JsonWriter& JsonWriter::numeral(std::string_view digits) {
    beforeValue();
    out_.append(digits);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) { return numeral(value ? "true" : "false"); }

JsonWriter& JsonWriter::null() { return numeral("null"); }

}  // namespace kestrane
