#pragma once
// The usage text of --help, and the version line of --version.

#include <string>
#include <string_view>

namespace qvr {

std::string usage_text();

// "qvrinfo 1.1.0"
std::string version_text();

// The second line of every usage error.
inline constexpr std::string_view try_help = "Try 'qvrinfo --help'.";

} // namespace qvr
