#include "save_plan.h"

#include <new>

#include "file_access.h"
#include "path_walk.h"

namespace kestrane {

Result<bool> SaveExportFile(const std::string& path, const std::string& bytes) {
    const auto refused = [&](const std::string& why) { return Failure{"cannot write " + path + ": " + why}; };
    if (path.empty()) return Failure{"no file name to write to"};
    // "t.ics/" names a folder: writing t.ics for it would do what was not asked.
    if (path.back() == '/') return refused("a file name cannot end with '/'");
    try {
        const PathCheck check = CheckPath(path);
        switch (check.kind) {
            case PathCheck::Kind::ForeignLink:
            case PathCheck::Kind::DanglingLink:
            case PathCheck::Kind::NotRegular:
            case PathCheck::Kind::Unusable: return refused(check.reason);
            case PathCheck::Kind::Missing:
                if (!check.folder.valid()) return refused("its folder does not exist");
                break;
            case PathCheck::Kind::Regular: break;
        }
        const bool exists = check.kind == PathCheck::Kind::Regular;
        for (const bool folder : {false, true}) {
            if (!exists && !folder) continue;
            const WriteCheck writable = CheckWritable(check.folder.get(), check.name, folder);
            if (writable.kind != WriteCheck::Kind::Writable)
                return refused(folder ? "its folder: " + writable.reason : writable.reason);
        }
        // A file replaced keeps its owner, mode, ACL and attributes, as the
        // settings file does: the observer may have closed a plan with home
        // coordinates to others. A new one gets the user's umask.
        FileRead old;
        if (exists) {
            old = OpenExistingIn(check.folder.get(), check.name);
            if (old.kind != FileRead::Kind::Read) return refused("its protection cannot be read to keep it: " + old.reason);
        }
        const std::string error = ReplaceFile(check.folder.get(), check.name, exists ? &old : nullptr, bytes);
        if (!error.empty()) return refused(error);
        return true;
    } catch (const std::bad_alloc&) {
        return refused("out of memory");
    }
}

}  // namespace kestrane
