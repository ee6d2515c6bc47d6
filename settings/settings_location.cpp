#include "settings_location.h"

#include <sys/stat.h>

#include "settings_file.h"

namespace kestrane {

std::string SettingsPathInWorkingDirectory(const char* folderAsReached) {
    if (!folderAsReached || folderAsReached[0] != '/') return DefaultSettingsFileName;
    struct stat named{}, working{};
    if (::stat(folderAsReached, &named) != 0 || ::stat(".", &working) != 0 || named.st_dev != working.st_dev ||
        named.st_ino != working.st_ino)
        return DefaultSettingsFileName;
    std::string path = folderAsReached;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return (path == "/" ? "" : path) + "/" + DefaultSettingsFileName;
}

}  // namespace kestrane
