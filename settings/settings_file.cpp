#include "settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#include "file_access.h"
#include "ini_file.h"
#include "ini_line_editor.h"
#include "settings_keys.h"
#include "text_encoding.h"

namespace kestrane {
namespace {

// Numbers were always stored as 16-bit words: larger ones wrap.
std::int16_t LowSixteenBits(long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

}  // namespace

std::int16_t ParseStoredNumber(std::string_view text) {
    // The file was always read through a ten-byte buffer.
    text = text.substr(0, 9);
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) value = value * 10 + (text[i++] - '0');
    if (negative) value = -value;
    return LowSixteenBits(value);
}

namespace {

// Values are the program's Windows-1252 text; a UTF-16 file holds them as
// UTF-16 (decoded to UTF-8 here).
std::string ToProgramText(std::string_view value, FileEncoding encoding) {
    if (encoding == FileEncoding::Bytes) return std::string(value);
    return Utf8ToWindows1252(std::string(value));
}

std::string ToFileText(const std::string& value, FileEncoding encoding) {
    if (encoding == FileEncoding::Bytes) return value;
    return Windows1252ToUtf8(value.c_str());
}

constexpr char SiteKnownKey[] = "SiteKnown";

struct SiteKey {
    const char* name;
    std::int16_t Settings::*field;
    long limit;  // hundredths of a degree either way
    char positive, negative;
};
constexpr SiteKey SiteKeys[] = {
    {"SiteLatitude", &Settings::siteLatitude, 9000, 'N', 'S'},
    {"SiteLongitude", &Settings::siteLongitude, 18000, 'E', 'W'},
};

// A site value the program cannot take as the file means it: the whole
// number of hundredths, without wrapping, must lie within its limit.
std::optional<std::string> SiteValueProblem(const SiteKey& key, std::string_view text) {
    const std::string value(text);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    const bool decimal = value.find_first_of(".,") != std::string::npos;
    if (decimal && end != value.c_str() && std::fabs(number) * 100 <= key.limit) {
        char right[96];
        std::snprintf(right, sizeof right, "%s=%ld for %.2f degrees %c", key.name, std::lround(number * 100),
                      std::fabs(number), number < 0 ? key.negative : key.positive);
        return std::string(key.name) + "=" + value + " is in degrees; the file keeps hundredths: " + right;
    }
    errno = 0;
    const long hundredths = std::strtol(value.c_str(), &end, 10);
    if (decimal || errno != 0 || end == value.c_str() || std::labs(hundredths) > key.limit)
        return std::string(key.name) + "=" + value + " is not a number of hundredths of a degree from -" +
               std::to_string(key.limit) + " to " + std::to_string(key.limit);
    return std::nullopt;
}

Settings SettingsFrom(const IniFile& ini, FileEncoding encoding, bool& holdsSettings,
                      std::optional<std::string>& siteProblem) {
    Settings s;
    const auto number = [&](const char* key, auto& field) {
        if (const auto text = ini.Value(SettingsSection, key)) {
            field = ParseStoredNumber(*text);
            holdsSettings = true;
        }
    };
    number(VersionMajorKey, s.versionMajor);
    number(VersionMinorKey, s.versionMinor);
    if (const auto title = ini.Value(SettingsSection, IconTitleKey)) {
        s.iconTitle = ToProgramText(*title, encoding);
        holdsSettings = true;
    }
    for (const NumberKey& key : NumberKeys) {
        if (key.small) number(key.name, s.*key.small);
        if (key.wide) number(key.name, s.*key.wide);
    }
    for (const NumberKey& key : NumberKeysOnceSet) number(key.name, s.*key.small);
    for (const TextKey& key : TextKeys) {
        if (const auto text = ini.Value(SettingsSection, key.name)) {
            const std::string value = ToProgramText(*text, encoding);
            if (key.wide) s.*key.wide = value;
            if (key.narrow) s.*key.narrow = value;
        }
    }

    for (std::size_t slot = 0; slot < s.savedSites.size(); ++slot) {
        const auto text = ini.Value(SettingsSection, SavedSiteKey(slot).c_str());
        if (!text) continue;
        SavedSiteSlot& saved = s.savedSites[slot];
        saved.asInFile = true;
        if (text->empty()) continue;  // a removed site
        saved.site = SavedSiteOf(ToProgramText(*text, encoding));
        saved.unreadable = !saved.site;
    }

    if (s.siteKnown) {
        for (const SiteKey& key : SiteKeys) {
            const auto text = ini.Value(SettingsSection, key.name);
            if (!text) continue;
            if (auto problem = SiteValueProblem(key, ToProgramText(*text, encoding))) {
                siteProblem = *problem + ". The site is off until it is set again.";
                s.siteKnown = 0;
                break;
            }
        }
    }

    // A row outside its table (a hand-edited file) reads as the default, so
    // every lookup stays in range and the next save writes a real row.
    if (s.zoneRow < 0 || s.zoneRow >= static_cast<int>(ZoneTable.size())) s.zoneRow = DefaultZoneRow;
    if (s.backgroundRow < 0 || s.backgroundRow >= static_cast<int>(BackgroundTable.size())) s.backgroundRow = 0;
    return s;
}

// A site refused at load is off for this run only: its SiteKnown stays as
// the user wrote it while the values it would turn on stay in the file as
// they are, so that mending the one value by hand brings the site back.
// True when it was kept.
bool KeepSiteSwitchOfARefusedSite(const Settings& s, const IniFile& ini, FileEncoding encoding,
                                  std::vector<IniAssignment>& changes) {
    if (s.siteKnown != 0) return false;
    const auto stored = ini.Value(SettingsSection, SiteKnownKey);
    if (!stored || ParseStoredNumber(ToProgramText(*stored, encoding)) == 0) return false;
    const auto changed = [&](const char* key) {
        return std::any_of(changes.begin(), changes.end(), [&](const IniAssignment& c) { return c.key == key; });
    };
    const bool refusedSiteStays = std::any_of(std::begin(SiteKeys), std::end(SiteKeys), [&](const SiteKey& key) {
        const auto text = ini.Value(SettingsSection, key.name);
        return text && !changed(key.name) && SiteValueProblem(key, ToProgramText(*text, encoding));
    });
    if (refusedSiteStays) std::erase_if(changes, [](const IniAssignment& c) { return c.key == SiteKnownKey; });
    return refusedSiteStays;
}

// The program's keys in the order a save appends them, with their values as written.
std::vector<IniAssignment> ProgramValues(const Settings& s) {
    std::vector<IniAssignment> values;
    const auto number = [](long value) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(LowSixteenBits(value)));
        return std::string(text);
    };
    values.push_back({VersionMajorKey, number(KestraneVersionMajor)});
    values.push_back({VersionMinorKey, number(KestraneVersionMinor)});
    values.push_back({IconTitleKey, std::string(s.iconTitle.view())});
    for (const NumberKey& key : NumberKeys) values.push_back({key.name, number(key.small ? s.*key.small : s.*key.wide)});
    return values;
}

bool IsNumberKey(std::string_view key) {
    if (key == VersionMajorKey || key == VersionMinorKey) return true;
    for (const NumberKey& k : NumberKeys)
        if (key == k.name) return true;
    for (const NumberKey& k : NumberKeysOnceSet)
        if (key == k.name) return true;
    return false;
}

// The keys written once set, when they are: not the default, or in the file already.
std::vector<IniAssignment> OnceSetValues(const Settings& s, const IniFile& ini, FileEncoding encoding) {
    const Settings defaults;
    std::vector<IniAssignment> values;
    for (const NumberKey& key : NumberKeysOnceSet) {
        if (s.*key.small == defaults.*key.small && !ini.Value(SettingsSection, key.name)) continue;
        values.push_back({key.name, std::to_string(s.*key.small)});
    }
    for (const TextKey& key : TextKeys) {
        const std::string value(key.wide ? (s.*key.wide).view() : (s.*key.narrow).view());
        const std::size_t longest = key.wide ? decltype(Settings::siteZone)::capacity()
                                             : decltype(Settings::siteName)::capacity();
        const auto stored = ini.Value(SettingsSection, key.name);
        if (value.empty() && !stored) continue;
        // A hand-edited text too long to hold was cut on load: unchanged, the
        // file keeps it whole.
        if (stored && value.size() == longest) {
            const std::string whole = ToProgramText(*stored, encoding);
            if (whole.size() > longest && whole.compare(0, longest, value) == 0) continue;
        }
        values.push_back({key.name, value});
    }
    for (std::size_t slot = 0; slot < s.savedSites.size(); ++slot) {
        const SavedSiteSlot& saved = s.savedSites[slot];
        if (saved.asInFile) continue;
        const std::string key = SavedSiteKey(slot);
        if (saved.site) {
            values.push_back({key, SavedSiteValue(*saved.site)});
        } else if (!saved.unreadable && ini.Value(SettingsSection, key.c_str())) {
            values.push_back({key, ""});  // removed: the slot stays, empty
        }
    }
    return values;
}

SaveResult Refused(SaveStatus status, std::string reason) { return {status, std::move(reason)}; }

constexpr char NotSavedOver[] = ": Kestrane does not save over a file it cannot read in full";

}  // namespace

std::string SettingsFile::FullPath() const {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path_, error);
    return error ? path_ : full.lexically_normal().string();
}

bool SettingsFile::Exists() const { return SomethingAt(path_); }

LoadResult SettingsFile::Load() const {
    LoadResult result;
    try {
        FileRead read = ReadWholeFile(path_, SettingsFileSizeLimit);
        if (read.kind == FileRead::Kind::Missing) return result;
        if (read.kind == FileRead::Kind::Refused) {
            result.problem = read.reason;
            return result;
        }
        const Result<FileText> text = DecodeFileText(std::move(read.bytes));
        if (!text) {
            result.problem = text.reason();
            return result;
        }
        IniFile ini;
        ini.LoadText(text->text);
        result.settings = SettingsFrom(ini, text->encoding, result.holdsSettings, result.siteProblem);
    } catch (const std::bad_alloc&) {
        result = LoadResult{};
        result.problem = "Out of memory";
    }
    return result;
}

SaveResult SettingsFile::Save(const Settings& settings) const {
    try {
        const PathCheck path = CheckPath(path_);
        switch (path.kind) {
            case PathCheck::Kind::ForeignLink: return Refused(SaveStatus::ReadOnly, path.reason);
            case PathCheck::Kind::DanglingLink:
            case PathCheck::Kind::NotRegular:
            case PathCheck::Kind::Unusable: return Refused(SaveStatus::Failed, path.reason);
            case PathCheck::Kind::Missing:
            case PathCheck::Kind::Regular: break;
        }
        if (!path.folder.valid()) return Refused(SaveStatus::Failed, "Its folder: " + SystemError(ENOENT));
        const bool exists = path.kind == PathCheck::Kind::Regular;
        for (const bool folder : {false, true}) {
            if (!exists && !folder) continue;
            const WriteCheck writable = CheckWritable(path.folder.get(), path.name, folder);
            if (writable.kind == WriteCheck::Kind::MarkedReadOnly) return Refused(SaveStatus::ReadOnly, writable.reason);
            if (writable.kind == WriteCheck::Kind::Unusable)
                return Refused(SaveStatus::Failed, folder ? "Its folder: " + writable.reason : writable.reason);
        }

        // The save starts from the file as it is now, read in full, or not at
        // all, in the folder the walk found.
        FileText file;
        FileRead read;
        if (exists) {
            read = ReadWholeFileIn(path.folder.get(), path.name, SettingsFileSizeLimit);
            if (read.kind == FileRead::Kind::Refused || read.kind == FileRead::Kind::Changed)
                return Refused(SaveStatus::Failed, read.reason + NotSavedOver);
            Result<FileText> decoded = DecodeFileText(read.bytes);
            if (!decoded) return Refused(SaveStatus::Failed, decoded.reason() + NotSavedOver);
            file = std::move(*decoded);
        }
        const bool replacing = read.kind == FileRead::Kind::Read;

        // Only the keys whose value changes are touched: a line that already
        // reads as the value to be saved stays as it is.
        IniFile ini;
        ini.LoadText(file.text);
        std::vector<IniAssignment> changes;
        std::vector<IniAssignment> wanted = ProgramValues(settings);
        for (IniAssignment& value : OnceSetValues(settings, ini, file.encoding)) wanted.push_back(std::move(value));
        // A number that reads as the value to be saved is that value: "+3568",
        // "-0", or a refused "35.68" the user did not change, stay as written.
        const auto same = [&](const std::optional<std::string_view>& stored, const IniAssignment& value) {
            if (!stored) return false;
            const std::string text = ToProgramText(*stored, file.encoding);
            return text == value.value || (IsNumberKey(value.key) && ParseStoredNumber(text) == ParseStoredNumber(value.value));
        };
        for (const IniAssignment& value : wanted) {
            if (same(ini.Value(SettingsSection, value.key.c_str()), value)) continue;
            changes.push_back({value.key, ToFileText(value.value, file.encoding)});
        }
        const bool siteSwitchKept = KeepSiteSwitchOfARefusedSite(settings, ini, file.encoding, changes);
        if (changes.empty() && replacing) return {};

        Result<std::string> edited = SetIniValues(file.text, SettingsSection, changes);
        if (!edited) return Refused(SaveStatus::Failed, edited.reason());

        // What SimpleIni will read back must be what was meant; anything else
        // would be a fault of the line editor, and the file stays as it was.
        ini.LoadText(*edited);
        for (const IniAssignment& value : wanted) {
            if (siteSwitchKept && value.key == SiteKnownKey) continue;
            if (!same(ini.Value(SettingsSection, value.key.c_str()), value))
                return Refused(SaveStatus::Failed,
                               "Kestrane could not place its " + value.key + " setting in the file without changing other lines");
        }

        file.text = std::move(*edited);
        const std::optional<std::string> bytes = EncodeFileText(file);
        if (!bytes) return Refused(SaveStatus::Failed, "The settings cannot be written in the file's encoding");
        if (replacing && *bytes == read.bytes) return {};
        if (bytes->size() > SettingsFileSizeLimit)
            return Refused(SaveStatus::Failed, "The file would grow past the 1 MiB a settings file may have");
        const std::string error = ReplaceFile(path.folder.get(), path.name, replacing ? &read : nullptr, *bytes);
        if (!error.empty()) return Refused(SaveStatus::Failed, error);
        return {};
    } catch (const std::bad_alloc&) {
        return Refused(SaveStatus::Failed, "Out of memory");
    }
}

int SettingsFile::RemoveStaleTemporaryFiles() const {
    // Saves write their temporary file beside the file the links lead to.
    const PathCheck path = CheckPath(path_);
    if (!path.folder.valid()) return 0;
    return kestrane::RemoveStaleTemporaryFiles(path.folder.get(), std::chrono::seconds(60));
}

}  // namespace kestrane
