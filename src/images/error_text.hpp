#pragma once
// The reader's wording of a system error, the same on every platform.

#include <string>

namespace qvr::images {

// "no such file or directory", "permission denied", "is a directory": a short lowercase
// phrase for an errno value, to follow "FILE: " in a message.
std::string describe_errno(int error);

} // namespace qvr::images
