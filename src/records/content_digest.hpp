#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qvr {

// What one pass over an image's bytes, in one form (big-endian, or as the
// file stores them), learned of them: the length and the hashes that were
// asked for. The image reader fills it; the catalogues read from files
// match against it, so neither needs the other.
struct ContentDigest {
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
    std::optional<std::array<std::uint8_t, 16>> md5;
    std::optional<std::array<std::uint8_t, 20>> sha1;
    std::optional<std::array<std::uint8_t, 32>> sha256;
};

} // namespace qvr
