/*
 * Generates cartridge images whose boot code and header checksums agree with a chosen chip. A
 * full-length big-endian image is filled from a seeded generator, its header fields are
 * overwritten, and four boot code bytes are adjusted to reach the wanted CRC-32. The checksum pair
 * is then stored, the image is cut to the requested size, and the byte order is changed last. All
 * earlier steps rely on big-endian layout and on the full checked range being present.
 */
#include "support/image_builder.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <zlib.h>

namespace qvr::test {

namespace {

constexpr std::size_t boot_begin = 0x40;
constexpr std::size_t boot_end = 0x1000;
// The four bytes forged to give the boot code its chip's CRC-32: outside
// 0x750..0x850, whose words the 6105 checksum reads.
constexpr std::size_t forge_at = 0x100;

std::uint32_t load_be(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void put_be(Bytes& b, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t boot_crc(const Bytes& image)
{
    return crc32_of(std::span(image).subspan(boot_begin, boot_end - boot_begin));
}

// CRC-32 is affine over GF(2): flipping bit k of the forged bytes flips a
// fixed set of CRC bits, so the 32 bits that reach the target solve a
// linear system.
void forge_boot_crc(Bytes& image, std::uint32_t target)
{
    const std::uint32_t base = boot_crc(image);
    // Here effect holds the CRC bits that change and bits the forged bits to flip for it. Both are
    // XORed together, so the pairing survives elimination.
    struct Row {
        std::uint32_t effect;
        std::uint32_t bits;
    };
    std::vector<Row> basis;
    for (int k = 0; k < 32; ++k) {
        // Bit k sits in byte k / 8: k = 10 flips mask 0x04 of the byte at 0x101. The same XOR
        // below restores it, so each effect is measured against the same base.
        image[forge_at + k / 8] ^= static_cast<std::uint8_t>(1u << (k % 8));
        Row row{boot_crc(image) ^ base, 1u << k};
        image[forge_at + k / 8] ^= static_cast<std::uint8_t>(1u << (k % 8));
        for (const Row& known : basis) {
            // x & -x isolates the lowest set bit, which serves as the row's pivot: 0b1100 gives
            // 0b0100.
            if (row.effect & (known.effect & -known.effect)) {
                row.effect ^= known.effect;
                row.bits ^= known.bits;
            }
        }
        // This flip's effect is already a combination of earlier rows and adds nothing to the
        // basis.
        if (row.effect == 0)
            continue;
        // Keep every row reduced by the new pivot so each pivot occurs once.
        const std::uint32_t pivot = row.effect & -row.effect;
        for (Row& known : basis) {
            if (known.effect & pivot) {
                known.effect ^= row.effect;
                known.bits ^= row.bits;
            }
        }
        basis.push_back(row);
    }
    std::uint32_t wanted = base ^ target;
    std::uint32_t flips = 0;
    for (const Row& row : basis) {
        // A pivot occurs in one row only, so this bit alone decides whether the row is needed, and
        // the order of rows does not matter.
        if (wanted & (row.effect & -row.effect)) {
            wanted ^= row.effect;
            flips ^= row.bits;
        }
    }
    if (wanted != 0)
        throw std::logic_error("boot code CRC-32 cannot be forged");
    for (int k = 0; k < 32; ++k) {
        if (flips & (1u << k))
            image[forge_at + k / 8] ^= static_cast<std::uint8_t>(1u << (k % 8));
    }
}

} // namespace

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes)
{
    // Built once, on the first call; each entry is the CRC step for one byte value, worked out bit
    // by bit.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end makes the result for empty input 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t boot_code_crc(std::uint16_t chip)
{
    switch (chip) {
    case 6101: return 0x6170A4A1;
    case 6102: return 0x90BB6CB5;
    case 6103: return 0x0B050EE0;
    case 6105: return 0x98BC2C86;
    case 6106: return 0xACC8580A;
    default: return 0;
    }
}

Pair expected_checksum(std::span<const std::uint8_t> image, std::uint16_t chip)
{
    std::uint32_t seed = 0xF8CA4DDC;
    if (chip == 6103)
        seed = 0xA3886759;
    if (chip == 6105)
        seed = 0xDF26F436;
    if (chip == 6106)
        seed = 0x1FEA617A;
    // Index 0 is unused. The image must reach checked_end, since the loop reads every word up to
    // there without a size check.
    std::uint32_t t[7] = {0, seed, seed, seed, seed, seed, seed}; // t[1]..t[6]
    for (std::size_t p = 0x1000; p < checked_end; p += 4) {
        const std::uint32_t d = load_be(image, p);
        // Adding in 64 bits shows whether the 32-bit sum below wraps: 0xFFFFFFFF + 1 counts one
        // carry in t[4] and leaves t[6] at 0.
        if (static_cast<std::uint64_t>(t[6]) + d > 0xFFFFFFFFull)
            t[4] += 1;
        t[6] += d;
        t[3] ^= d;
        const unsigned shift = d & 31;
        // A zero shift is handled apart because shifting a 32-bit value right by 32 is undefined.
        const std::uint32_t r = shift == 0 ? d : (d << shift) | (d >> (32 - shift));
        t[5] += r;
        if (t[2] < d) {
            t[2] ^= t[6] ^ d;
        } else {
            t[2] ^= r;
        }
        if (chip == 6105) {
            // The offset repeats every 256 bytes: p = 0x1000 reads 0x750, p = 0x10FC reads 0x84C,
            // and p = 0x1100 returns to 0x750.
            t[1] += d ^ load_be(image, 0x750 + (p & 0xFF));
        } else {
            t[1] += d ^ t[5];
        }
    }
    if (chip == 6103)
        return {(t[6] ^ t[4]) + t[3], (t[5] ^ t[2]) + t[1]};
    if (chip == 6106)
        return {(t[6] * t[4]) + t[3], (t[5] * t[2]) + t[1]};
    return {t[6] ^ t[4] ^ t[3], t[5] ^ t[2] ^ t[1]};
}

Bytes build_big_endian(const ImageRecipe& recipe)
{
    // Short images are built at full length too, because the checksum reads up to checked_end; the
    // excess is cut off at the end.
    Bytes image(std::max(recipe.size, checked_end));
    Xorshift32 random(recipe.seed);
    for (std::size_t at = 0; at + 4 <= image.size(); at += 4)
        put_be(image, at, random.next());
    put_be(image, 0x00, 0x80371240);
    put_be(image, 0x04, 0x0000000F);
    put_be(image, 0x08, 0x80000400);
    put_be(image, 0x0C, 0x0000144C);
    std::fill(image.begin() + 0x18, image.begin() + 0x40, 0);
    for (std::size_t i = 0; i < 20; ++i)
        image[0x20 + i] = i < recipe.title.size() ? recipe.title[i] : ' ';
    for (std::size_t i = 0; i < 4; ++i)
        image[0x3B + i] = i < recipe.game_code.size() ? recipe.game_code[i] : 0;
    image[0x3F] = recipe.version;
    // Has to follow the random fill, which covers the boot code and would overwrite the forged
    // bytes.
    if (recipe.chip != 0)
        forge_boot_crc(image, boot_code_crc(recipe.chip));
    // Chip 0 keeps its random boot code and takes the 6102 checksum. A given header pair is stored
    // as it is, matching or not.
    const Pair pair = recipe.header_crc.value_or(expected_checksum(image, recipe.chip == 0 ? 6102 : recipe.chip));
    put_be(image, 0x10, pair[0]);
    put_be(image, 0x14, pair[1]);
    // The stored pair still describes the full-length data: a size of 0x2000 keeps a pair computed
    // up to 0x101000.
    image.resize(recipe.size);
    return image;
}

void reorder(Bytes& bytes, Order order)
{
    // Bytes 80 37 12 40 become 37 80 40 12 here, and 40 12 37 80 in the little-endian branch.
    // Big-endian input is left alone.
    if (order == Order::byte_swapped) {
        for (std::size_t i = 0; i + 2 <= bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    } else if (order == Order::little_endian) {
        for (auto word = bytes.begin(); bytes.end() - word >= 4; word += 4)
            std::reverse(word, word + 4);
    }
}

Bytes build_image(const ImageRecipe& recipe)
{
    Bytes image = build_big_endian(recipe);
    reorder(image, recipe.order);
    return image;
}

} // namespace qvr::test
