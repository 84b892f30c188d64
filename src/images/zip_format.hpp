#pragma once
// The parts of the zip format the reader uses: little-endian fields, the
// signatures, one member as the directory or a local header describes it,
// and the two kinds of fault.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "images/cursor.hpp"
#include "images/report.hpp"

namespace qvr::images {

inline constexpr std::uint32_t local_header_signature = 0x04034b50;
inline constexpr std::uint32_t central_header_signature = 0x02014b50;
inline constexpr std::uint32_t end_of_directory_signature = 0x06054b50;
inline constexpr std::uint32_t zip64_end_of_directory_signature = 0x06064b50;
inline constexpr std::uint32_t zip64_locator_signature = 0x07064b50;
inline constexpr std::uint32_t data_descriptor_signature = 0x08074b50;

inline constexpr std::size_t local_header_size = 30;
inline constexpr std::size_t central_header_size = 46;
inline constexpr std::size_t end_of_directory_size = 22;
inline constexpr std::size_t zip64_end_of_directory_size = 56;
inline constexpr std::size_t zip64_locator_size = 20;

inline constexpr std::uint16_t flag_encrypted = 1u << 0;
inline constexpr std::uint16_t flag_data_descriptor = 1u << 3;
inline constexpr std::uint16_t method_stored = 0;
inline constexpr std::uint16_t method_deflated = 8;

inline std::uint16_t load_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t load_le32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint64_t load_le64(const std::uint8_t* p)
{
    return std::uint64_t{load_le32(p)} | (std::uint64_t{load_le32(p + 4)} << 32);
}

struct ZipEntry {
    std::string name; // raw bytes
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
    std::uint64_t local_offset = 0;
    bool sizes_known = true; // false: a streamed member whose sizes follow its data
    bool zip64 = false;      // a data descriptor after it has 64-bit sizes
};

// Where a ZIP64 extra field stands. The directory's holds only the
// values whose 32-bit fields are all ones (size, compressed size, offset,
// in that order); a local header's holds both sizes whenever it is there.
enum class Zip64Record { central_header, local_header };

// The values in a ZIP64 extra field replace the 32-bit fields that are all
// ones. False when the field is missing or too short for the fields it must
// replace.
bool apply_zip64_extra(std::string_view extra, ZipEntry& entry, Zip64Record record);

// A local header, read through a cursor standing at its signature: what it
// says of its member, and the cursor left at the member's data.
struct LocalHeader {
    // bad_zip64: sizes of all ones without a ZIP64 field to give them; the
    // rest of the header is read.
    enum class Status { read, truncated, bad_signature, bad_zip64 };
    Status status = Status::read;
    ZipEntry entry; // flags, method, CRC-32, sizes, name; sizes_known false when they follow the data
};
LocalHeader read_local_header(Cursor& cursor);

// The archive as a whole cannot be read.
class ArchiveFault : public std::runtime_error {
public:
    ArchiveFault(FileOutcome outcome, const std::string& message) : std::runtime_error(message), outcome(outcome) {}
    FileOutcome outcome;
};

// One member cannot be read; the others still can.
class MemberFault : public std::runtime_error {
public:
    MemberFault(ImageFault fault, const std::string& message) : std::runtime_error(message), fault(fault) {}
    ImageFault fault;
};

} // namespace qvr::images
