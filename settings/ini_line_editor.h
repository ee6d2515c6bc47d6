#pragma once
#include "result.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

// A narrow line editor for INI text, so that a save changes only what it must,
// as `git config` edits a file. SimpleIni stays the reader; no packaged INI
// library promises to write back every other byte as it was, so the writing
// is done here, on the text itself.
//
// The text is read the way SimpleIni 4.19 reads it (FindEntry): a UTF-8 byte
// order mark is skipped, the text ends at its first NUL byte, lines end in
// CR, LF or CRLF, blanks and blank lines are skipped, ';' and '#' start
// comments, "[name]" starts a section (the name trimmed, and the blanks after
// '[' may even run over line ends), "key = value" sets a key (trimmed, one
// pair of surrounding quotes removed), names match without regard to ASCII
// case, and of duplicated keys, in one section or in several of the same
// name, the last one wins. Everything else, a line without '=', a broken
// header, a continuation with '\', is nothing to SimpleIni and is kept here.

struct IniAssignment {
    std::string key;    // as the program names it
    std::string value;  // as it must read back, in the file's own text
};

// The text with each key set to its value:
// - a key that is read from a line (the last duplicate, in whichever section
//   of that name it stands) gets its value replaced on that line, and
//   nothing else of the line changes (the key's spelling, the blanks around
//   '=', the line end);
// - missing keys are appended, in the order given, after the last non-blank
//   line of the last section of that name (the one SimpleIni would take
//   them from last);
// - without such a section, "[section]" and the keys are appended at the
//   end of the text (before a NUL byte, which SimpleIni would not read past).
// Keys added to a section end their lines as the line they follow does; a
// new section and lines after a last line without a line end end as the
// text's first line does (CRLF, LF or CR; LF for a text without one). Every
// other byte stays as it was. Refused, with the reason, when a value
// cannot be written on one line.
Result<std::string> SetIniValues(std::string_view text, std::string_view section,
                                 const std::vector<IniAssignment>& assignments);

// A value as it is written after '=': in quotes when it starts or ends with
// a blank (SimpleIni trims otherwise), or when it starts and ends with a
// quote itself (SimpleIni would remove them).
std::string QuotedIniValue(std::string_view value);

}  // namespace kestrane
