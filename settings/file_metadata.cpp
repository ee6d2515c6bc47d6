#include "file_metadata.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>

#include <cerrno>

#include "file_access.h"

namespace kestrane {
namespace {

// The libraries report each failure through a callback, errno still set.
struct FirstError : error_context {
    int error = 0;
    FirstError() : error_context{&Record, nullptr, nullptr} {}
    static void Record(error_context* context, const char*, ...) {
        auto* self = static_cast<FirstError*>(context);
        if (self->error == 0) self->error = errno ? errno : EIO;
    }
};

}  // namespace

std::string CopyAccessControlAndAttributes(int from, int to) {
    FirstError acl;
    if (::perm_copy_fd("settings file", from, "new copy", to, &acl) != 0)
        return "Kestrane could not give the new copy the file's access control list (" +
               SystemError(acl.error ? acl.error : EIO) + ")";
    // attr_copy_check_permissions leaves the ACL (copied above) and what the
    // kernel alone may write to perm_copy_fd and the system.
    FirstError attributes;
    if (::attr_copy_fd("settings file", from, "new copy", to, &attr_copy_check_permissions, &attributes) != 0)
        return "Kestrane could not give the new copy the file's extended attributes (" +
               SystemError(attributes.error ? attributes.error : EIO) + ")";
    return {};
}

}  // namespace kestrane
