// kestrane-cm's JSON strings from arbitrary bytes: always one valid JSON
// string, UTF-8 throughout, with no control character left to reach a
// terminal, and text that needs no escape written as it is.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "json_writer.h"

namespace {

// Well-formed UTF-8 by the Unicode Standard's table 3-7, byte ranges only.
bool WellFormedUtf8(std::string_view text) {
    const auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    for (std::size_t i = 0; i < text.size();) {
        // Past the end this gives 0, which is no continuation byte, so a sequence cut short
        // matches no branch.
        const auto b = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
        std::size_t n = 0;
        // The narrower second-byte ranges below shut out overlong forms (after E0 and F0),
        // surrogates (after ED) and code points above U+10FFFF (after F4).
        if (in(b(0), 0x00, 0x7F)) n = 1;
        else if (in(b(0), 0xC2, 0xDF) && in(b(1), 0x80, 0xBF)) n = 2;
        else if (b(0) == 0xE0 && in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF)) n = 3;
        else if ((in(b(0), 0xE1, 0xEC) || in(b(0), 0xEE, 0xEF)) && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF)) n = 3;
        else if (b(0) == 0xED && in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF)) n = 3;
        else if (b(0) == 0xF0 && in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)) n = 4;
        else if (in(b(0), 0xF1, 0xF3) && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)) n = 4;
        else if (b(0) == 0xF4 && in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)) n = 4;
        // Returning here also keeps the loop from standing still on a zero step.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool NeedsNoEscape(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C2 80 to C2 9F encode the control characters U+0080 to U+009F; C2 A0 is ordinary text.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c1) return false;
    }
    return WellFormedUtf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string json = kestrane::JsonWriter().string(input).text();
    // The size matters: a lone quote would be both front and back.
    FUZZ_CHECK(json.size() >= 2 && json.front() == '"' && json.back() == '"', "not one quoted string");
    FUZZ_CHECK(WellFormedUtf8(json), "the output is not UTF-8");
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F, "a control character left as it is");
        FUZZ_CHECK(c != '"', "a quote left unescaped");
        if (c == '\\') {
            // Steps over the escaped character, so the quote in \" is not taken for an unescaped
            // one on the next round.
            const char next = json[++i];
            FUZZ_CHECK(next == '"' || next == '\\' || next == 'u', "an escape JSON does not have");
            if (next == 'u') {
                FUZZ_CHECK(i + 4 < json.size() - 1, "a short \\u escape");
                for (int k = 1; k <= 4; ++k)
                    FUZZ_CHECK(std::string_view("0123456789abcdef").find(json[i + k]) != std::string_view::npos,
                               "a \\u escape without four hex digits");
                // Leaves i on the last digit; the loop's own step moves past it.
                i += 4;
            }
        }
    }
    // The checks above would accept needless escapes; this one catches them.
    if (NeedsNoEscape(input)) FUZZ_CHECK(json == "\"" + std::string(input) + "\"", "plain text was changed");
    return 0;
}
