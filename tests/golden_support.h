#pragma once
// Reading and writing the golden files under tests/golden. Nothing here knows
// how the program is driven: the harnesses feed it what they saw.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace golden {

std::string Directory();  // tests/golden in the source tree

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Names of the files in dir ending in suffix, without it, sorted.
std::vector<std::string> NamesEndingWith(const std::string& dir, const std::string& suffix);

// KESTRANE_REGENERATE_GOLDEN=1: write what the program does instead of comparing.
bool Regenerating();

// ------------------------------------------------------------ kestrane-cm cases

struct CmCase {
    std::string Name;
    std::vector<std::string> Args;  // "@INI" stands for --ini and the written file
    std::optional<std::string> Ini;
    std::map<std::string, std::string> Env;  // on top of TZ=UTC
    int Status = 0;
    std::string Stdout;
    std::string Stderr;
};

// One case per line. JSON strings stand for bytes: UTF-8, except that the lone
// surrogates U+DC80..U+DCFF stand for the single bytes 0x80..0xFF.
std::vector<CmCase> ParseCmCases(const std::string& jsonLines);

// ------------------------------------------------------------ settings dumps

// One "Key=value" line per entry; values as they are, bytes included.
std::string FormatLoaded(const std::vector<std::pair<std::string, std::string>>& values);

// ------------------------------------------------------------ scenarios

struct Step {
    std::string Line;  // as written, without surrounding blanks
    std::string Verb;
    std::string Rest;  // what follows the verb
};

// One step a line; blank lines and lines starting with '#' are skipped.
std::vector<Step> ParseSteps(const std::string& text);

// "YYYY-MM-DD HH:MM:SS" into year, month, day, hour, minute, second.
bool ParseClock(const std::string& text, int (&fields)[6]);

// KEY=VALUE words; a value may be "quoted" with the escapes of Quote.
bool ParseAssignments(const std::string& text, std::vector<std::pair<std::string, std::string>>& out);

// "text" with \\ \" \r \n \t and \xNN for the other control characters.
std::string Quote(const std::string& text);

// What can be seen once the window has been repainted; a field left empty is
// not on screen at all (no window yet, or a picture while restored).
struct VisibleState {
    std::optional<std::string> Caption;  // UTF-8
    std::optional<std::string> Window;   // minimized, restored, hidden
    std::optional<std::string> Picture;  // "MARS04 Black", while minimized
    std::optional<std::string> Lines;    // clock and meridian line, while restored
    std::optional<std::string> Timer;    // milliseconds or "off"
    std::optional<std::string> Topmost;  // 0 or 1
};

// Builds the transcript: each step, the events it brought, then whatever of
// the visible state differs from what the previous step left.
class Transcript {
public:
    void BeginStep(const std::string& line);
    void Event(const std::string& text);
    void Show(const VisibleState& now);
    const std::string& Text() const { return text_; }

private:
    void ShowField(const char* name, const std::optional<std::string>& now, std::optional<std::string>& shown);
    VisibleState shown_;
    std::string text_;
};

}  // namespace golden
