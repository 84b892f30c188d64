#pragma once
// Finding an image's release in the catalogue, and the facts about it the
// output words: a size that differs, an archive that was renamed.

#include <cstdint>
#include <string_view>

#include "images/layout.hpp"
#include "records/gameinfo.hpp"

namespace qvr::images {

// The release whose check1/check2 equal the pair, or nullptr.
const gameinfo* release_with_checksum(CrcPair crc);

// The release's image size in bytes.
std::uint64_t release_size_bytes(const gameinfo& release);

// ASCII letters compare without case; every other byte exactly.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

} // namespace qvr::images
