#include "catalogues/rom_index.hpp"

#include <algorithm>
#include <tuple>

namespace qvr::catalogues {

namespace {

// The CRC-32 first: it differs between nearly any two roms, where most of
// a system's roms share a handful of sizes, so one comparison decides.
constexpr auto key_before = [](const RomKey& a, const RomKey& b) {
    return std::tie(a.crc, a.size, a.rom) < std::tie(b.crc, b.size, b.rom);
};

} // namespace

RomIndex::RomIndex(std::vector<RomKey> keys) : keys_(std::move(keys))
{
    std::sort(keys_.begin(), keys_.end(), key_before);
    keys_.shrink_to_fit();
}

std::span<const RomKey> RomIndex::find(std::uint64_t size, std::uint32_t crc) const
{
    const auto first = std::lower_bound(keys_.begin(), keys_.end(), RomKey{size, crc, 0}, key_before);
    auto last = first;
    while (last != keys_.end() && last->size == size && last->crc == crc)
        ++last;
    return {first, last};
}

} // namespace qvr::catalogues
