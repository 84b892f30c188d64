#include "catalogues/rom_index.hpp"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace qvr::catalogues {

namespace {

// The CRC-32 first: it differs between nearly any two roms, where most of
// a system's roms share a handful of sizes.
constexpr auto key_before = [](const RomKey& a, const RomKey& b) {
    return std::tie(a.crc, a.size, a.rom) < std::tie(b.crc, b.size, b.rom);
};

// By CRC-32 a byte at a time, in four counting passes rather than the
// comparisons of a sort: a large DAT has hundreds of thousands of roms.
// Only a run of one CRC-32 (clones, mostly) is then sorted by the rest.
void sort_keys(std::vector<RomKey>& keys)
{
    constexpr std::size_t few = 256;
    if (keys.size() < few) {
        std::sort(keys.begin(), keys.end(), key_before);
        return;
    }
    std::vector<RomKey> sorted(keys.size());
    for (unsigned shift = 0; shift < 32; shift += 8) {
        std::array<std::size_t, 256> next{};
        for (const RomKey& key : keys)
            ++next[(key.crc >> shift) & 255];
        std::size_t start = 0;
        for (std::size_t& slot : next)
            start += std::exchange(slot, start);
        for (const RomKey& key : keys)
            sorted[next[(key.crc >> shift) & 255]++] = key;
        keys.swap(sorted);
    }
    for (auto run = keys.begin(); run != keys.end();) {
        const auto end = std::find_if(run, keys.end(), [&](const RomKey& key) { return key.crc != run->crc; });
        if (end - run > 1)
            std::sort(run, end, key_before);
        run = end;
    }
}

} // namespace

RomIndex::RomIndex(std::vector<RomKey> keys) : keys_(std::move(keys))
{
    sort_keys(keys_);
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
