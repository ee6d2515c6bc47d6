#pragma once
#include <string>

namespace kestrane {

// Gives the file open at to the access control list and the extended
// attributes (user.*, security.* where allowed...) of the file open at from,
// as cp --preserve=all and editors do, with libacl and libattr. A file system
// without them has nothing to copy and says nothing. Returns the system's
// words for what failed, or an empty string.
std::string CopyAccessControlAndAttributes(int from, int to);

}  // namespace kestrane
