#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// An INI file on SimpleIni. Section and key names match without regard to
// case, blanks around '=' are trimmed, CRLF line ends, comments, other
// sections and unknown keys load and survive a save. Values are raw 8-bit text.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // A missing or unreadable file (or a directory) reads as an empty one.
    void Load(const std::string& path);

    std::optional<std::string_view> Value(const char* section, const char* key) const;
    void SetValue(const char* section, const char* key, std::string_view value);

    // Replaces the file at path in one step (temporary file in the same
    // directory, fsync, rename). False, leaving the old file exactly as it was,
    // when the file or its directory is marked read-only or any write fails.
    bool SaveAtomically(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool PathExists(const std::string& path);

}  // namespace kestrane
