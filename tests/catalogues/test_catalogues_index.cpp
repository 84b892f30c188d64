// The index by size and CRC-32 against a plain search of every rom, with
// enough roms to be sorted in counting passes, CRC-32s that share bytes,
// clones of one CRC-32 and other sizes, and roms that share both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalogues/rom_index.hpp"

namespace qvr::test {
namespace {

using catalogues::RomIndex;
using catalogues::RomKey;

std::vector<RomKey> keys_of_many_roms()
{
    std::vector<RomKey> keys;
    for (std::uint32_t rom = 0; rom < 5000; ++rom) {
        RomKey key{std::uint64_t{1} << (20 + rom % 5), rom * 2654435761U, rom};
        if (rom % 3 == 0)
            key.crc &= 0xFFFF00FFU; // a byte in common with many others
        if (rom % 7 == 0 && rom != 0) {
            key.crc = keys.back().crc; // a clone, of another size
            key.size = keys.back().size + 1;
        }
        if (rom % 11 == 0 && rom != 0) {
            key.crc = keys.back().crc; // the same file again
            key.size = keys.back().size;
        }
        keys.push_back(key);
    }
    // Given in any order, as a DAT's roms are not sorted.
    std::vector<RomKey> shuffled;
    for (std::size_t i = 0; i < keys.size(); ++i)
        shuffled.push_back(keys[(i * 1237) % keys.size()]);
    return shuffled;
}

TEST(RomIndex, FindsEveryRomOfASizeAndCrcInRomOrder)
{
    const std::vector<RomKey> keys = keys_of_many_roms();
    const RomIndex index(keys);
    for (const RomKey& key : keys) {
        std::vector<std::uint32_t> expected;
        for (const RomKey& other : keys)
            if (other.size == key.size && other.crc == key.crc)
                expected.push_back(other.rom);
        std::sort(expected.begin(), expected.end());
        std::vector<std::uint32_t> found;
        for (const RomKey& hit : index.find(key.size, key.crc))
            found.push_back(hit.rom);
        ASSERT_EQ(found, expected) << "rom " << key.rom;
    }
    EXPECT_TRUE(index.find(3, keys[0].crc).empty());
    EXPECT_TRUE(index.find(keys[0].size, keys[0].crc ^ 0x80000000U).empty());
}

} // namespace
} // namespace qvr::test
