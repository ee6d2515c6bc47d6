#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane {

// The program keeps its texts in Windows-1252; the desktop and the terminal speak UTF-8.
std::string Windows1252ToUtf8(const char* text);

// Text typed in UTF-8, in the program's 8-bit form. Characters Windows-1252
// lacks become '?'; bytes that are not UTF-8 at all are taken as Windows-1252.
std::string Utf8ToWindows1252(const std::string& text);

// The UTF-8 sequence at text[i]: its length, with its code point in `c`; 0
// when malformed (cut short, overlong, a surrogate or past U+10FFFF).
int DecodeUtf8(const std::string& text, std::size_t i, char32_t& c);

// One code point (up to U+10FFFF) appended in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// A byte as \xNN (upper-case hex).
void AppendHexEscape(std::string& out, unsigned char byte);

// Control characters as \xNN, so that a name or a path from outside cannot
// break the line or the box it is shown in.
std::string ControlCharactersEscaped(std::string_view text);

}  // namespace kestrane
