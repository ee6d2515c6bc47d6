#include "tz_setting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>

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

// [+-]hh[:mm[:ss]], hours at most `maxHours`.
bool ReadOffset(std::string_view& t, int maxHours) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    const auto number = [&t](int most) {
        int value = 0, digits = 0;
        while (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) && digits < 3) {
            value = value * 10 + (t[0] - '0');
            t.remove_prefix(1);
            ++digits;
        }
        return digits > 0 && value <= most;
    };
    if (!number(maxHours)) return false;
    for (int part = 0; part < 2 && !t.empty() && t[0] == ':'; ++part) {
        t.remove_prefix(1);
        if (!number(59)) return false;
    }
    return true;
}

// A date rule of its own (Jn, n or Mm.w.d) and an optional /time.
bool ReadRule(std::string_view& t) {
    std::size_t n = 0;
    while (n < t.size() && t[n] != ',') {
        const char c = t[n];
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'J' && c != 'M' && c != '.' && c != '/' &&
            c != ':' && c != '+' && c != '-')
            return false;
        ++n;
    }
    if (n == 0) return false;
    t.remove_prefix(n);
    return true;
}

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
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

std::optional<std::string> ZoneFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "there is no such zone file: " + path;
    if (!S_ISREG(info.st_mode)) return "it names something that is not a zone file: " + path;
    // Non-blocking, and checked again once open, in case it changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return "the zone file cannot be read: " + path;
    std::array<unsigned char, 44> header{};
    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    const ssize_t got = regular ? ::pread(fd, header.data(), header.size(), 0) : -1;
    ::close(fd);
    if (!regular || got != static_cast<ssize_t>(header.size()) || header[0] != 'T' || header[1] != 'Z' ||
        header[2] != 'i' || header[3] != 'f')
        return "it names a file that is not a zone file: " + path;
    // The counts of the header, then the data they call for (the version 1 block).
    const std::uint64_t isUtc = BigEndian(&header[20]), isStd = BigEndian(&header[24]), leaps = BigEndian(&header[28]),
                        times = BigEndian(&header[32]), types = BigEndian(&header[36]), chars = BigEndian(&header[40]);
    const std::uint64_t needed = 44 + times * 5 + types * 6 + chars + leaps * 8 + isStd + isUtc;
    if (types == 0 || static_cast<std::uint64_t>(opened.st_size) < needed)
        return "it names a zone file that is cut short: " + path;
    return std::nullopt;
}

std::optional<std::string> UnusableTimeZoneSetting() {
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz) return std::nullopt;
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
        return std::nullopt;
    }
    if (name.empty() || name.find("..") != std::string::npos)
        return "TZ names a time zone this computer does not know: " + name;
    const char* dir = std::getenv("TZDIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    if (!ZoneFileProblem(path)) return std::nullopt;
    return "TZ names a time zone this computer does not know: " + name;
}

}  // namespace kestrane
