// The settings loader and the save on arbitrary file contents. Whatever the
// file holds:
// - the loaded settings index only real table rows;
// - a file that cannot be read in full (too large, an encoding Kestrane does
//   not read) loads as the defaults with a problem, and a save over it is
//   refused with every byte kept;
// - otherwise a key is changed and the settings saved over that very file:
//   a load gives back what was saved, every byte outside the lines of the
//   program's own keys is as it was (other sections, comments, junk, line
//   ends, the byte order mark, whatever follows a NUL byte), and a second
//   save of the same settings changes nothing;
// - and the model takes the settings alike before and after.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ini_file.h"
#include "meridian_model.h"
#include "settings_file.h"
#include "settings_keys.h"

namespace {

using namespace kestrane;

struct ScratchFiles {
    std::string directory;
    std::string input;  // the file as the fuzzer wrote it
    std::string saved;  // a copy of it that the save replaces
};

// One scratch directory for the whole run; in memory when the machine has
// /dev/shm, since every input is written, fsynced and renamed.
const ScratchFiles& Scratch() {
    static const ScratchFiles files = [] {
        std::error_code error;
        std::string base = std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/kestrane-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
        static std::string directory = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        });
        return ScratchFiles{pattern, pattern + "/input.ini", pattern + "/KESTRANE.INI"};
    }();
    return files;
}

void WriteBytes(const std::string& path, const unsigned char* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FUZZ_CHECK(fd >= 0, "cannot write the scratch file");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        FUZZ_CHECK(n > 0, "cannot write the scratch file");
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    FUZZ_CHECK(fd >= 0, "cannot read the scratch file");
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

void CheckLoaded(const Settings& s) {
    FUZZ_CHECK(s.zoneRow >= 0 && s.zoneRow < static_cast<int>(ZoneTable.size()), "zone row outside the table");
    FUZZ_CHECK(s.backgroundRow >= 0 && s.backgroundRow < static_cast<int>(BackgroundTable.size()),
               "background row outside the table");
    FUZZ_CHECK(s.iconTitle.view().find('\0') == std::string_view::npos, "a NUL inside the title");
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A line a save may write: one of the program's keys set ("  radio1 = 0")
// or the section's header as a save appends it.
bool ProgramLine(std::string_view line) {
    if (line == "[Kestrane]") return true;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t equals = line.find('=', i);
    if (equals == std::string_view::npos) return false;
    std::string_view key = line.substr(i, equals - i);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    if (SameName(key, VersionMajorKey) || SameName(key, VersionMinorKey) || SameName(key, IconTitleKey)) return true;
    for (const NumberKey& k : NumberKeys)
        if (SameName(key, k.name)) return true;
    return false;
}

// The file as seen outside the program's lines, independently of the line
// editor: the encoding, a byte order mark, every other line with its line
// end, and whatever follows the first NUL byte.
struct Outside {
    FileEncoding encoding;
    std::string bom;
    std::vector<std::pair<std::string, std::string>> lines;  // text, line end
    std::string tail;
};

Outside OutsideOfProgramLines(const std::string& bytes) {
    const auto decoded = DecodeFileText(bytes);
    FUZZ_CHECK(decoded.ok(), "a saved file no longer decodes");
    const std::string& text = decoded->text;
    Outside outside{decoded->encoding, {}, {}, {}};
    const std::size_t end = std::min(text.find('\0'), text.size());
    outside.tail = text.substr(end);
    std::size_t p = 0;
    if (end >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        outside.bom = text.substr(0, 3);
        p = 3;
    }
    while (p < end) {
        std::size_t e = p;
        while (e < end && text[e] != '\r' && text[e] != '\n') ++e;
        std::size_t next = e;
        if (next < end) next += (text[next] == '\r' && next + 1 < end && text[next + 1] == '\n') ? 2 : 1;
        const std::string line = text.substr(p, e - p);
        if (!ProgramLine(line)) outside.lines.emplace_back(line, text.substr(e, next - e));
        p = next;
    }
    return outside;
}

void CheckOnlyProgramLinesChanged(const std::string& before, const std::string& after) {
    const Outside a = OutsideOfProgramLines(before), b = OutsideOfProgramLines(after);
    FUZZ_CHECK(a.encoding == b.encoding, "the save changed the file's encoding");
    FUZZ_CHECK(a.bom == b.bom, "the save changed the byte order mark");
    FUZZ_CHECK(a.tail == b.tail, "the save changed what follows a NUL byte");
    FUZZ_CHECK(a.lines.size() == b.lines.size(), "the save added or removed a line that is not the program's");
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        FUZZ_CHECK(a.lines[i].first == b.lines[i].first, "the save changed a line that is not the program's");
        // The file's last line may gain a line end when lines are added after it.
        FUZZ_CHECK(a.lines[i].second == b.lines[i].second || a.lines[i].second.empty(),
                   "the save changed a line end of a line that is not the program's");
    }
}

// Inside the daylight-saving calendar, and after it (where region rules turn manual).
const CivilTime Clocks[] = {MakeCivilTime(1995, 7, 1, 12, 0, 0), MakeCivilTime(2026, 12, 16, 23, 59, 59)};

// Titles that test the quoting: blanks at the ends, surrounding quotes, 8-bit bytes.
const char* const Titles[] = {nullptr, "  ~C  ", "\"quoted\"", "Mars \xB0 caf\xE9 ~C", "\x81\x8D\x8F\x90\x9D", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const ScratchFiles& files = Scratch();
    const std::string input(reinterpret_cast<const char*>(data), size);

    // UTF-16 decodes without loss: encoding it again gives the same bytes.
    {
        if (const auto decoded = DecodeFileText(input)) {
            const auto encoded = EncodeFileText(*decoded);
            FUZZ_CHECK(encoded && *encoded == input, "decoding and encoding the file changed its bytes");
        }
    }

    WriteBytes(files.input, data, size);
    const LoadResult loaded = SettingsFile(files.input).Load();
    CheckLoaded(loaded.settings);
    const SettingsFile savedFile(files.saved);

    if (loaded.problem) {
        FUZZ_CHECK(loaded.settings == Settings{}, "a file with a problem did not load as the defaults");
        WriteBytes(files.saved, data, size);
        Settings changed;
        changed.zoneRow = 13;
        const SaveResult saved = savedFile.Save(changed);
        FUZZ_CHECK(saved.status == SaveStatus::Failed, "a file that could not be read was saved over");
        FUZZ_CHECK(ReadBytes(files.saved) == input, "a refused save changed the file");
        return 0;
    }

    for (const CivilTime& now : Clocks) {
        MeridianModel model;
        model.TakeSettings(loaded.settings, now);
        if (!HasTitleCodes(loaded.settings.iconTitle.view()))
            FUZZ_CHECK(model.shown().caption.view() == loaded.settings.iconTitle.view(),
                       "a title without codes is not the caption");

        // The user's file as it was is what the save starts from; the save
        // writes what the program holds, manual fallback included, and one
        // change as the dialog would make it.
        Settings changed = model.settings();
        changed.zoneRow = static_cast<std::int32_t>((changed.zoneRow + 1 + size) % ZoneTable.size());
        if (const char* title = Titles[size % std::size(Titles)]) changed.iconTitle = title;
        WriteBytes(files.saved, data, size);
        const SaveResult saved = savedFile.Save(changed);
        FUZZ_CHECK(saved, "save into a writable directory failed");
        const std::string after = ReadBytes(files.saved);

        const LoadResult reloaded = savedFile.Load();
        FUZZ_CHECK(!reloaded.problem, "a saved file cannot be loaded");
        CheckLoaded(reloaded.settings);
        Settings expected = changed;
        expected.versionMajor = KestraneVersionMajor;
        expected.versionMinor = KestraneVersionMinor;
        FUZZ_CHECK(reloaded.settings == expected,
                   "a setting changed by save and load, or the program's version not written");
        CheckOnlyProgramLinesChanged(input, after);

        FUZZ_CHECK(savedFile.Save(changed), "the second save failed");
        FUZZ_CHECK(ReadBytes(files.saved) == after, "a second save of the same settings changed the file");

        MeridianModel again;
        again.TakeSettings(reloaded.settings, now);
        MeridianModel same;
        same.TakeSettings(changed, now);
        FUZZ_CHECK(again.utOffsetHours() == same.utOffsetHours(), "offset to UT changed by save and load");
        FUZZ_CHECK(again.iconicIntervalSeconds() == same.iconicIntervalSeconds(), "update period changed");
    }
    return 0;
}
