#pragma once
// Cartridge images and zip archives made for the tests, from the published
// facts about the format alone: nothing here calls the reader's code, so
// the two can be held against each other.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr::test {

using Bytes = std::vector<std::uint8_t>;
using Pair = std::array<std::uint32_t, 2>;

enum class Order { big_endian, byte_swapped, little_endian };

inline constexpr std::size_t checked_end = 0x101000;

// Standard CRC-32 (reflected, polynomial 0xEDB88320), own implementation.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

// The same numbers on every machine.
class Xorshift32 {
public:
    explicit Xorshift32(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

struct ImageRecipe {
    Order order = Order::big_endian;
    std::uint16_t chip = 6102;      // 6101, 6102, 6103, 6105, 6106; 0: boot code of no known chip
    std::size_t size = checked_end; // any length, shorter ones included
    std::optional<Pair> header_crc; // nullopt: the pair that makes the image intact
    std::uint32_t seed = 1;
    std::string title = "TEST IMAGE";
    std::string game_code = "NTEE"; // written at 0x3B, padded with NULs
    std::uint8_t version = 0;
};

// The boot code's CRC-32 for each chip (0 for none).
std::uint32_t boot_code_crc(std::uint16_t chip);

// CRC1/CRC2 of a big-endian image of at least checked_end bytes.
Pair expected_checksum(std::span<const std::uint8_t> big_endian, std::uint16_t chip);

// The image in big-endian order, then in recipe.order.
Bytes build_big_endian(const ImageRecipe& recipe);
Bytes build_image(const ImageRecipe& recipe);

// Rewrites a big-endian image in the given order (a trailing part pair or
// word stays as it is).
void reorder(Bytes& bytes, Order order);

// Zip archives.
struct ZipMember {
    std::string name{};
    Bytes data{};
    bool deflate = true;
    std::optional<Bytes> compressed{};            // written as the data, in place of compressing data
    std::optional<std::uint64_t> declared_size{}; // default data.size()
    std::optional<std::uint32_t> declared_crc{};  // default the CRC-32 of data
    std::optional<std::uint16_t> method{};        // default 8 (deflate) or 0
    bool encrypted = false;                       // flag bit 0 set; data as is
    bool data_descriptor = false;                 // sizes and CRC-32 after the data
};

struct ZipOptions {
    bool zip64 = false; // ZIP64 extra fields and end records, the 32-bit fields all ones
    std::string comment{};
};

Bytes build_zip(const std::vector<ZipMember>& members, const ZipOptions& options = {});

// Raw deflate data (no zlib header), as zip members hold it.
Bytes deflate_raw(std::span<const std::uint8_t> data);

// Raw deflate data of prefix followed by zero_count zero bytes, built
// without inflating it: a member that claims gigabytes costs kilobytes.
Bytes deflate_with_zeros(std::span<const std::uint8_t> prefix, std::uint64_t zero_count);

// Where the end-of-directory record of a zip starts.
std::size_t end_record_offset(const Bytes& zip);

void put_le16(Bytes& bytes, std::size_t at, std::uint16_t value);
void put_le32(Bytes& bytes, std::size_t at, std::uint32_t value);

} // namespace qvr::test
