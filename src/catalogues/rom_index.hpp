#pragma once
// The roms of a catalogue by size and CRC-32, sorted once when it is loaded:
// a lookup is a binary search over plain data and allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

namespace qvr::catalogues {

struct RomKey {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint32_t rom = 0; // index into the catalogue's roms
};

class RomIndex {
public:
    RomIndex() = default;
    // keys in any order; roms that can never match (nodump) left out.
    explicit RomIndex(std::vector<RomKey> keys);

    // Every rom of that size and CRC-32, in catalogue order.
    std::span<const RomKey> find(std::uint64_t size, std::uint32_t crc) const;

    std::size_t memory() const { return keys_.capacity() * sizeof(RomKey); }

private:
    std::vector<RomKey> keys_;
};

} // namespace qvr::catalogues
