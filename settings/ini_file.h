#pragma once
#include "result.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// INI text read with SimpleIni. Section and key names match without regard
// to case, blanks around '=' are trimmed, one pair of quotes around a value
// is removed, of duplicated keys the last one wins, and the text ends at its
// first NUL byte. Values are the text's own bytes. Writing is not done here:
// see ini_line_editor.h, which changes the text line by line.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Throws std::bad_alloc when memory runs out.
    void LoadText(std::string_view text);

    std::optional<std::string_view> Value(const char* section, const char* key) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How the file's bytes hold the text. Windows Notepad saves "Unicode" as
// UTF-16 with a byte order mark; a save writes such a file back the same way.
enum class FileEncoding {
    Bytes,    // 8-bit text (Windows-1252, or UTF-8 after its byte order mark), taken as it is
    Utf16LE,  // FF FE, then UTF-16, little-endian
    Utf16BE,  // FE FF, then UTF-16, big-endian
};

struct FileText {
    std::string text;  // the bytes themselves, or the UTF-16 text as UTF-8 without its byte order mark
    FileEncoding encoding = FileEncoding::Bytes;
};

// The text the bytes hold, or the reason when they are in an encoding
// Kestrane does not read (UTF-32, UTF-16 without a byte order mark, or broken
// UTF-16). UTF-16 decodes without loss, so that EncodeFileText gives back the
// very same bytes.
Result<FileText> DecodeFileText(std::string bytes);
// Empty only if the text is not valid UTF-8 for a UTF-16 file.
std::optional<std::string> EncodeFileText(const FileText& text);

}  // namespace kestrane
