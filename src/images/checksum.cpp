/*
 * Folds the big-endian words of the checked range into six running values, all started from one
 * seed picked by chip, then joins them into the two header checksums. The chip also decides what
 * is mixed into t1 and how the results are joined.
 */
#include "images/checksum.hpp"

#include <bit>

namespace qvr::images {

namespace {

std::uint32_t seed_for(BootChip chip)
{
    switch (chip) {
    case BootChip::c6101:
    case BootChip::c6102: return 0xF8CA4DDC;
    case BootChip::c6103: return 0xA3886759;
    case BootChip::c6105: return 0xDF26F436;
    case BootChip::c6106: return 0x1FEA617A;
    }
    return 0;
}

} // namespace

CrcPair compute_checksum(std::span<const std::uint8_t> image, BootChip chip)
{
    const std::uint32_t seed = seed_for(chip);
    std::uint32_t t1 = seed, t2 = seed, t3 = seed, t4 = seed, t5 = seed, t6 = seed;
    const bool mixes_boot_code = chip == BootChip::c6105;
    for (std::size_t p = boot_code_end; p < checked_end; p += 4) {
        const std::uint32_t d = load_be32(&image[p]);
        const std::uint32_t sum = t6 + d;
        // A sum smaller than its starting value has wrapped, so t4 counts carries: 0xFFFFFFFF + 2
        // gives 1 and one carry.
        if (sum < t6)
            ++t4;
        t6 = sum;
        t3 ^= d;
        const std::uint32_t r = std::rotl(d, static_cast<int>(d & 31));
        t5 += r;
        // Chosen by a mask, not a branch: on image data the comparison is a
        // coin toss, and mispredicted branches doubled the loop's time.
        const std::uint32_t below = 0u - static_cast<std::uint32_t>(t2 < d);
        t2 ^= ((t6 ^ d) & below) | (r & ~below);
        // For 6105 the offset p & 0xFF repeats every 256 bytes, reusing the 64 words from 0x750.
        t1 += d ^ (mixes_boot_code ? load_be32(&image[0x750 + (p & 0xFF)]) : t5);
    }
    switch (chip) {
    case BootChip::c6103: return {(t6 ^ t4) + t3, (t5 ^ t2) + t1};
    case BootChip::c6106: return {(t6 * t4) + t3, (t5 * t2) + t1};
    default: return {t6 ^ t4 ^ t3, t5 ^ t2 ^ t1};
    }
}

} // namespace qvr::images
