#pragma once
#include <memory>

// A private profile (INI) file. Section and key names match without regard to
// case, blanks around '=' are trimmed, CRLF line ends, comments, other
// sections and unknown keys load and survive a save. Values are raw 8-bit text.
class ProfileFile {
public:
    ProfileFile();
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // A missing or unreadable file (or a directory) reads as an empty profile.
    void Load(const char* path);

    // The value of the key, or defaultText when it is missing, cut to size - 1
    // characters and terminated. Returns the number of characters copied.
    int GetString(const char* section, const char* key, const char* defaultText, char* buffer, int size) const;

    void SetString(const char* section, const char* key, const char* value);

    // Replaces the file at path in one step (temporary file in the same
    // directory, then rename). Returns false, leaving the old file exactly as it
    // was, when the file or its directory is marked read-only or any write fails.
    bool SaveAtomically(const char* path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool ProfileFileExists(const char* path);
