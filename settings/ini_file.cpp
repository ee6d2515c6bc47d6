#include "ini_file.h"

#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kestrane {

struct IniFile::Impl {
    CSimpleIniA ini;  // the "A" flavour matches names without regard to case
    Impl() {
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetSpaces(false);
        // Quoting is the only way a value keeps blanks at its ends.
        ini.SetQuotes(true);
    }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

void IniFile::Load(const std::string& path) {
    impl_->ini.Reset();
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (impl_->ini.LoadFile(path.c_str()) < 0) impl_->ini.Reset();
}

std::optional<std::string_view> IniFile::Value(const char* section, const char* key) const {
    const char* value = impl_->ini.GetValue(section, key, nullptr);
    if (!value) return std::nullopt;
    return std::string_view(value);
}

void IniFile::SetValue(const char* section, const char* key, std::string_view value) {
    // A value that itself starts and ends with a quote would lose them on the
    // next read; one more pair of quotes keeps it as it is.
    const std::string text(value);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        impl_->ini.SetValue(section, key, ('"' + text + '"').c_str());
    } else {
        impl_->ini.SetValue(section, key, text.c_str());
    }
}

namespace {

// Read-only marks are honoured even for a user (root) whom the system would let write.
bool MarkedWritable(const char* path) {
    struct stat info{};
    if (::stat(path, &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path, W_OK) == 0;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool IniFile::SaveAtomically(const std::string& path) const {
    // Write through a symbolic link to the file it names, not over the link.
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat info{};
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode) && ::realpath(path.c_str(), resolved)) target = resolved;

    struct stat targetInfo{};
    const bool targetExists = ::stat(target.c_str(), &targetInfo) == 0;
    if (targetExists && (!S_ISREG(targetInfo.st_mode) || !MarkedWritable(target.c_str()))) return false;
    const std::string directory = DirectoryOf(target);
    if (!MarkedWritable(directory.c_str())) return false;

    std::string data;
    if (impl_->ini.Save(data) < 0) return false;

    std::string temporary = directory + "/.kestrane-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    const mode_t mode = targetExists ? (targetInfo.st_mode & 07777) : 0644;
    bool ok = WriteAll(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool PathExists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace kestrane
