/*
 * Folds each 32-bit word of the checked range into six running sums seeded by the boot chip, then
 * combines them into the checksum pair. The public entry turns the order and the chip, known only
 * at run time, into template arguments, and the loop they select loads its words straight from the
 * stored order.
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

// The big-endian word whose bytes the order stores at p.
template <ByteOrder Order> std::uint32_t load_word(const std::uint8_t* p)
{
    const auto byte = [p](int i) { return std::uint32_t{p[i]}; };
    if constexpr (Order == ByteOrder::byte_swapped)
        return (byte(1) << 24) | (byte(0) << 16) | (byte(3) << 8) | byte(2);
    else if constexpr (Order == ByteOrder::little_endian)
        return (byte(3) << 24) | (byte(2) << 16) | (byte(1) << 8) | byte(0);
    else
        return load_be32(p);
}

// One loop per order and kind of chip, so that neither is decided word by
// word.
template <ByteOrder Order, bool MixesBootCode> CrcPair sum_words(std::span<const std::uint8_t> image, BootChip chip)
{
    const std::uint32_t seed = seed_for(chip);
    std::uint32_t t1 = seed, t2 = seed, t3 = seed, t4 = seed, t5 = seed, t6 = seed;
    for (std::size_t p = boot_code_end; p < checked_end; p += 4) {
        const std::uint32_t d = load_word<Order>(&image[p]);
        const std::uint32_t sum = t6 + d;
        // t4 counts the carries out of t6: an unsigned sum smaller than what it started from has
        // wrapped, as 0xFFFFFFFF + 2 = 1 does.
        t4 += static_cast<std::uint32_t>(sum < t6);
        t6 = sum;
        t3 ^= d;
        // The word is rotated by its own low five bits: 0x80000001 turns by 1 into 0x00000003.
        const std::uint32_t r = std::rotl(d, static_cast<int>(d & 31));
        t5 += r;
        // The test reads t2 before this step changes it, while t6 already includes d.
        t2 ^= t2 < d ? t6 ^ d : r;
        // p & 0xFF steps through 0, 4 .. 0xFC, so the same 64 boot code words from 0x750 to 0x84C
        // come round again. The caller has already turned the boot code, hence load_be32 whatever
        // the order.
        if constexpr (MixesBootCode)
            t1 += d ^ load_be32(&image[0x750 + (p & 0xFF)]);
        else
            t1 += d ^ t5;
    }
    switch (chip) {
    case BootChip::c6103: return {(t6 ^ t4) + t3, (t5 ^ t2) + t1};
    case BootChip::c6106: return {(t6 * t4) + t3, (t5 * t2) + t1};
    default: return {t6 ^ t4 ^ t3, t5 ^ t2 ^ t1};
    }
}

template <ByteOrder Order> CrcPair sum_in_order(std::span<const std::uint8_t> image, BootChip chip)
{
    if (chip == BootChip::c6105)
        return sum_words<Order, true>(image, chip);
    return sum_words<Order, false>(image, chip);
}

} // namespace

CrcPair compute_checksum(std::span<const std::uint8_t> image, BootChip chip, ByteOrder order)
{
    switch (order) {
    case ByteOrder::byte_swapped: return sum_in_order<ByteOrder::byte_swapped>(image, chip);
    case ByteOrder::little_endian: return sum_in_order<ByteOrder::little_endian>(image, chip);
    case ByteOrder::big_endian: break;
    }
    return sum_in_order<ByteOrder::big_endian>(image, chip);
}

} // namespace qvr::images
