#pragma once
#include <string>

namespace kestrane {

// The program keeps its texts in Windows-1252; the desktop and the terminal speak UTF-8.
std::string Windows1252ToUtf8(const char* text);

// Text typed in UTF-8, in the program's 8-bit form. Characters Windows-1252
// lacks become '?'; bytes that are not UTF-8 at all are taken as Windows-1252.
std::string Utf8ToWindows1252(const std::string& text);

}  // namespace kestrane
