#pragma once
#include <QString>

#include <string>
#include <string_view>

#include "text_encoding.h"

namespace kestrane {

// The program keeps its texts in Windows-1252; Qt speaks Unicode.
inline QString FromProgramText(std::string_view text) {
    return QString::fromStdString(Windows1252ToUtf8(std::string(text).c_str()));
}

// What the user typed, in the program's 8-bit form; '?' for what Windows-1252 lacks.
inline std::string ToProgramText(const QString& text) { return Utf8ToWindows1252(text.toStdString()); }

}  // namespace kestrane
