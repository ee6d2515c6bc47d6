#pragma once
#include <string>

namespace kestrane {

// Where the program reads KESTRANE.INI: in its working directory, as it
// always has. When the launcher says by which path it reached that folder
// (folderAsReached, from $KESTRANE_SETTINGS_FOLDER) and that path does lead
// to the working directory, the file is named by the full path, so that the
// walk (path_walk.h) checks every link on the way there too. Anything else
// (unset, relative, another folder) leaves the plain name.
std::string SettingsPathInWorkingDirectory(const char* folderAsReached);

}  // namespace kestrane
