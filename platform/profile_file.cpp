#include "profile_file.h"

#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

struct ProfileFile::Impl {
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

ProfileFile::ProfileFile() : impl_(std::make_unique<Impl>()) {}
ProfileFile::~ProfileFile() = default;

void ProfileFile::Load(const char* path) {
    impl_->ini.Reset();
    struct stat info{};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (impl_->ini.LoadFile(path) < 0) impl_->ini.Reset();
}

int ProfileFile::GetString(const char* section, const char* key, const char* defaultText, char* buffer,
                           int size) const {
    if (size <= 0) return 0;
    const char* value = impl_->ini.GetValue(section, key, defaultText);
    if (!value) value = "";
    int length = 0;
    while (length < size - 1 && value[length] != '\0') {
        buffer[length] = value[length];
        ++length;
    }
    buffer[length] = '\0';
    return length;
}

void ProfileFile::SetString(const char* section, const char* key, const char* value) {
    // A value that itself starts and ends with a quote would lose them on the
    // next read; one more pair of quotes keeps it as it is.
    const std::size_t length = std::strlen(value);
    if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
        impl_->ini.SetValue(section, key, ('"' + std::string(value) + '"').c_str());
    } else {
        impl_->ini.SetValue(section, key, value);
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

bool ProfileFile::SaveAtomically(const char* path) const {
    // Write through a symbolic link to the file it names, not over the link.
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat info{};
    const bool exists = ::lstat(path, &info) == 0;
    if (exists && S_ISLNK(info.st_mode) && ::realpath(path, resolved)) target = resolved;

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

bool ProfileFileExists(const char* path) {
    struct stat info{};
    return ::stat(path, &info) == 0;
}
