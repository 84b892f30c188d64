#pragma once
// UTF-8 names to and from the UTF-16 names Windows keeps. Plain functions
// of no platform, so they are tested everywhere.

#include <string>
#include <string_view>

namespace qvr::system {

// A name as UTF-16. A lone surrogate in its three-byte form (as
// utf16_to_utf8 writes it) comes back as itself; any other byte that is no
// UTF-8 becomes U+FFFD, naming no file that exists.
std::u16string utf8_to_utf16(std::string_view text);

// A name as UTF-8. A lone surrogate, which Windows allows in a name, is
// written in its three-byte form rather than lost, so every name a folder
// gives opens again; display escapes it as bytes that are no UTF-8.
std::string utf16_to_utf8(std::u16string_view text);

// The form of an absolute path (as GetFullPathNameW gives it) that lifts
// the MAX_PATH limit: "\\?\C:\..." or "\\?\UNC\server\...". Paths within
// the limit, and those already in a "\\?\" or "\\.\" form, are kept.
std::u16string extended_length_path(std::u16string_view full_path);

} // namespace qvr::system
