#pragma once
// A lookup table from typed text to a release: the name keys of each format
// and the number keys are tables of these.

#include <cstdint>
#include <string_view>

namespace qvr {

struct KeyEntry {
    std::string_view key;
    std::uint16_t relnum;
};

} // namespace qvr
