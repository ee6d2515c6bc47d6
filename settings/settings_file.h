#pragma once
#include <optional>
#include <string>

#include "settings.h"

namespace kestrane {

inline constexpr char SettingsSection[] = "Kestrane";
inline constexpr char DefaultSettingsFileName[] = "KESTRANE.INI";

// A settings file larger than this is not read (nor saved over): a real one
// is about 500 bytes, and the limit keeps a huge or endless file from taking
// the program's memory and time.
inline constexpr std::size_t SettingsFileSizeLimit = std::size_t{1} << 20;  // 1 MiB

enum class SaveStatus { Saved, ReadOnly, Failed };

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    std::string reason;  // the system's words ("No space left on device") or why the file was refused
    explicit operator bool() const { return status == SaveStatus::Saved; }
};

struct LoadResult {
    Settings settings;  // the defaults for whatever is missing, and all of them when there is a problem
    // Why the existing file could not be read in full (no permission, an I/O
    // error, too large, an encoding Kestrane does not read, not a regular
    // file, a link it does not follow): the program then runs on the defaults
    // and must not save over the file.
    std::optional<std::string> problem;
    // The file holds at least one of the program's keys in its section. An
    // empty or foreign file does not, and starts the program as a first run.
    bool holdsSettings = false;
    // Why the observer's site was refused (a value out of range, or degrees
    // written where hundredths are kept): the site is then off, in memory.
    std::optional<std::string> siteProblem;
};

// KESTRANE.INI: the settings in section [Kestrane] of an INI file that may
// hold anything else besides.
class SettingsFile {
public:
    explicit SettingsFile(std::string path = DefaultSettingsFileName) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // The path made absolute (not resolved), for messages.
    std::string FullPath() const;
    // Anything at the path, a link or something unreadable included.
    bool Exists() const;

    // The defaults for whatever is missing; rows out of range read as the
    // default row. A missing file is no problem.
    LoadResult Load() const;

    // Writes the program's keys and changes nothing else (see
    // ini_line_editor.h): the file is replaced in one step (temporary file,
    // fsync, rename) and keeps its owner, group, mode, access control list
    // and extended attributes, or is left exactly as it was. Refused, as
    // ReadOnly, when the file or its folder is marked read-only or a link on
    // the way is one another user owns; as Failed, with the reason, when the
    // file exists but cannot be read in full, is not a regular file, is a
    // dangling link, or the writing fails.
    SaveResult Save(const Settings& settings) const;

    // Removes what saves killed at the wrong moment left behind: see
    // RemoveStaleTemporaryFiles in file_access.h (older than a minute).
    int RemoveStaleTemporaryFiles() const;

private:
    std::string path_;
};

}  // namespace kestrane
