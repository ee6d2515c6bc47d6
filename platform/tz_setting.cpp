#include "tz_setting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace kestrane {
namespace {

bool ReadName(std::string_view& t) {
    std::size_t n = 0;
    if (!t.empty() && t[0] == '<') {
        const std::size_t end = t.find('>');
        if (end == std::string_view::npos || end < 4) return false;
        for (std::size_t i = 1; i < end; ++i)
            if (!std::isalnum(static_cast<unsigned char>(t[i])) && t[i] != '+' && t[i] != '-') return false;
        t.remove_prefix(end + 1);
        return true;
    }
    while (n < t.size() && std::isalpha(static_cast<unsigned char>(t[n]))) ++n;
    if (n < 3) return false;
    t.remove_prefix(n);
    return true;
}

// A whole number from `least` to `most`, of at most three digits.
bool ReadNumber(std::string_view& t, int least, int most) {
    int value = 0, digits = 0;
    while (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) && digits < 3) {
        value = value * 10 + (t[0] - '0');
        t.remove_prefix(1);
        ++digits;
    }
    return digits > 0 && value >= least && value <= most;
}

// [+-]hh[:mm[:ss]], hours at most `maxHours`.
bool ReadOffset(std::string_view& t, int maxHours) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    if (!ReadNumber(t, 0, maxHours)) return false;
    for (int part = 0; part < 2 && !t.empty() && t[0] == ':'; ++part) {
        t.remove_prefix(1);
        if (!ReadNumber(t, 0, 59)) return false;
    }
    return true;
}

bool Skip(std::string_view& t, char c) {
    if (t.empty() || t[0] != c) return false;
    t.remove_prefix(1);
    return true;
}

// A date rule as POSIX writes it, each number in its range (Jn: 1-365, n:
// 0-365, Mm.w.d: month 1-12, week 1-5, day 0-6), and an optional /time of
// up to 167 hours either way, as the tz database's extension allows.
bool ReadRule(std::string_view& t) {
    if (Skip(t, 'J')) {
        if (!ReadNumber(t, 1, 365)) return false;
    } else if (Skip(t, 'M')) {
        if (!ReadNumber(t, 1, 12) || !Skip(t, '.') || !ReadNumber(t, 1, 5) || !Skip(t, '.') || !ReadNumber(t, 0, 6))
            return false;
    } else if (!ReadNumber(t, 0, 365)) {
        return false;
    }
    if (Skip(t, '/') && !ReadOffset(t, 167)) return false;
    return t.empty() || t[0] == ',';
}

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size of a TZif block after its header: `timeBytes` 4 in the version 1
// block, 8 in the later one. None for a header that is not a TZif one.
std::optional<std::uint64_t> BlockSize(const std::array<unsigned char, 44>& header, std::uint64_t timeBytes) {
    if (header[0] != 'T' || header[1] != 'Z' || header[2] != 'i' || header[3] != 'f') return std::nullopt;
    const std::uint64_t isUtc = BigEndian(&header[20]), isStd = BigEndian(&header[24]), leaps = BigEndian(&header[28]),
                        times = BigEndian(&header[32]), types = BigEndian(&header[36]), chars = BigEndian(&header[40]);
    if (types == 0) return std::nullopt;
    return times * (timeBytes + 1) + types * 6 + chars + leaps * (timeBytes + 4) + isStd + isUtc;
}

// Whether a whole zone file carries leap-second records, in either block.
bool CountsLeapSeconds(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    std::array<unsigned char, 44> first{}, second{};
    bool leaps = false;
    if (::pread(fd, first.data(), first.size(), 0) == static_cast<ssize_t>(first.size()) && BlockSize(first, 4)) {
        leaps = BigEndian(&first[28]) != 0;
        if (first[4] != '\0' && ::pread(fd, second.data(), second.size(), static_cast<off_t>(44 + *BlockSize(first, 4))) ==
                                     static_cast<ssize_t>(second.size()))
            leaps = leaps || BigEndian(&second[28]) != 0;
    }
    ::close(fd);
    return leaps;
}

}  // namespace

bool IsPosixTimeZoneRule(std::string_view t) {
    if (!ReadName(t) || !ReadOffset(t, 24)) return false;
    if (t.empty()) return true;
    if (!ReadName(t)) return false;
    if (!t.empty() && t[0] != ',' && !ReadOffset(t, 24)) return false;
    if (t.empty()) return true;
    for (int i = 0; i < 2; ++i) {
        if (t.empty() || t[0] != ',') return false;
        t.remove_prefix(1);
        if (!ReadRule(t)) return false;
    }
    return t.empty();
}

namespace {

// The file as the C library reads it: the version 1 block, and from version 2
// on the second block and the footer's rule between two newlines. A file cut
// after its first block is read as UTC without a word, so it is refused.
std::optional<std::string> ZoneFileContentProblem(int fd, std::uint64_t size, const std::string& path) {
    const auto header = [fd](std::uint64_t at, std::array<unsigned char, 44>& into) {
        return ::pread(fd, into.data(), into.size(), static_cast<off_t>(at)) == static_cast<ssize_t>(into.size());
    };
    std::array<unsigned char, 44> first{};
    if (!header(0, first) || !BlockSize(first, 4)) return "it names a file that is not a zone file: " + path;
    const std::uint64_t firstEnd = 44 + *BlockSize(first, 4);
    const std::string cut = "it names a zone file that is cut short: " + path;
    if (size < firstEnd) return cut;
    if (first[4] == '\0') return std::nullopt;  // version 1: nothing follows
    std::array<unsigned char, 44> second{};
    if (!header(firstEnd, second)) return cut;
    const auto secondSize = BlockSize(second, 8);
    if (!secondSize) return "it names a zone file whose second part is not one: " + path;
    const std::uint64_t footerAt = firstEnd + 44 + *secondSize;
    if (size < footerAt + 2 || size - footerAt > 1024) return cut;
    std::string footer(static_cast<std::size_t>(size - footerAt), '\0');
    if (::pread(fd, footer.data(), footer.size(), static_cast<off_t>(footerAt)) != static_cast<ssize_t>(footer.size()))
        return cut;
    const std::size_t close = footer.find('\n', 1);
    if (footer[0] != '\n' || close == std::string::npos) return cut;
    const std::string rule = footer.substr(1, close - 1);
    if (!rule.empty() && !IsPosixTimeZoneRule(rule)) return "it names a zone file whose rule is not one: " + path;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ZoneFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "there is no such zone file: " + path;
    if (!S_ISREG(info.st_mode)) return "it names something that is not a zone file: " + path;
    // Non-blocking, and checked again once open, in case it changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return "the zone file cannot be read: " + path;
    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    std::optional<std::string> problem;
    if (!regular) problem = "it names a file that is not a zone file: " + path;
    else problem = ZoneFileContentProblem(fd, static_cast<std::uint64_t>(opened.st_size), path);
    ::close(fd);
    return problem;
}

namespace {

// The C library reads a zone that counts leap seconds with its clock 27 s
// behind UTC, and in this glibc with the wrong offset too.
std::optional<std::string> LeapSecondProblem(const std::string& path) {
    if (!CountsLeapSeconds(path)) return std::nullopt;
    return "TZ names a zone that counts leap seconds, which puts the clock 27 s behind UTC: " + path;
}

// The file a zone name or path in TZ leads to, or nothing for a rule.
std::optional<std::string> ZoneFileOfSetting(const std::string& tz) {
    const bool fileForm = !tz.empty() && tz[0] == ':';
    const std::string name = fileForm ? tz.substr(1) : tz;
    if (name.empty() || (!fileForm && IsPosixTimeZoneRule(name))) return std::nullopt;
    if (name[0] == '/') return name;
    const char* dir = std::getenv("TZDIR");
    return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
}

}  // namespace

std::optional<std::string> LeapSecondFreeTwinOfSetting() {
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz || std::strlen(tz) > 255) return std::nullopt;
    const std::string setting = tz;
    const auto file = ZoneFileOfSetting(setting);
    if (!file || setting.find("..") != std::string::npos || ZoneFileProblem(*file) || !CountsLeapSeconds(*file))
        return std::nullopt;
    // The tz database keeps the leap-second zones under right/, beside
    // twins of the same name without them.
    std::string twin = setting;
    const std::size_t at = twin.rfind("right/");
    if (at == std::string::npos || (at > 0 && twin[at - 1] != '/' && twin[at - 1] != ':')) return std::nullopt;
    twin.erase(at, 6);
    const auto twinFile = ZoneFileOfSetting(twin);
    if (!twinFile || ZoneFileProblem(*twinFile) || CountsLeapSeconds(*twinFile)) return std::nullopt;
    return twin;
}

std::optional<std::string> UnusableTimeZoneSetting() {
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz) return std::nullopt;
    // No zone name, path or rule is this long; a long one would only cost time.
    if (std::strlen(tz) > 255) return std::string("TZ is too long to name a time zone (over 255 characters)");
    const bool fileForm = tz[0] == ':';
    const std::string name = fileForm ? tz + 1 : tz;
    // A POSIX rule the C library reads itself; its date rules may hold a
    // slash. It first looks for a file of that name under TZDIR, though,
    // and a FIFO planted there would hang it.
    if (!fileForm && IsPosixTimeZoneRule(name)) {
        const char* dir = std::getenv("TZDIR");
        const std::string planted = std::string(dir ? dir : "") + "/" + name;
        struct stat there {};
        if (dir && *dir && name.find('/') == std::string::npos && ::lstat(planted.c_str(), &there) == 0) {
            if (const auto problem = ZoneFileProblem(planted)) return "TZ names no usable zone under TZDIR: " + *problem;
        }
        return std::nullopt;
    }
    const bool looksLikeRule = !fileForm && name.find('/') == std::string::npos &&
                               name.find_first_of("0123456789") != std::string::npos;
    if (looksLikeRule) return "TZ is neither a zone name nor a POSIX zone rule: " + name;
    if (!name.empty() && name[0] == '/') {
        if (const auto problem = ZoneFileProblem(name)) return "TZ names no usable zone: " + *problem;
        return LeapSecondProblem(name);
    }
    if (name.empty() || name.find("..") != std::string::npos)
        return "TZ names a time zone this computer does not know: " + name;
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    if (!ZoneFileProblem(path)) return LeapSecondProblem(path);
    return "TZ names a time zone this computer does not know: " + name;
}

}  // namespace kestrane
