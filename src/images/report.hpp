#pragma once
// What reading one file found: plain data for the output layer to word.
// Every string from the file (title, game code, member name) holds its raw
// bytes; escape them (system/escape.hpp) before they reach a terminal.
// Error messages are short lowercase phrases that are already safe to show:
// a member name inside them is escaped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "images/boot_chip.hpp"
#include "images/byte_order.hpp"
#include "images/digests.hpp"
#include "images/layout.hpp"
#include "records/gameinfo.hpp"

namespace qvr::images {

// What kept an image from a full report. The first two leave an image
// that cannot be checked, the others one that cannot be read (verdict.hpp).
enum class ImageFault {
    none,
    too_short,          // shorter than checked_end: the header is read, the checksum cannot be
    bad_length,         // length does not fit the byte order: the header is read, the checksum is not
    damaged_member,     // archive member: bad data or size
    crc_mismatch,       // archive member: its data does not give the CRC-32 the archive records
    encrypted_member,   // archive member: nothing read
    unsupported_member, // archive member: compression method (or, streamed, layout) not supported
};

struct ImageReport {
    std::string file;                  // as named by the caller
    std::optional<std::string> member; // name inside the archive; nullopt outside one
    ImageFault fault = ImageFault::none;
    // The member's fault, set exactly when it cannot be read; it does not
    // name the member, which the outputs put before it.
    std::optional<std::string> error;

    // Fields that could not be read stay nullopt.
    std::optional<ByteOrder> byte_order;
    bool order_by_boot_code = false;   // the first four bytes named no order: the boot code did
    std::optional<std::uint64_t> size; // bytes; an archive member's uncompressed size
    std::optional<std::string> title;
    std::optional<std::string> game_code;
    std::optional<std::uint8_t> version;
    std::optional<CrcPair> header_crc;
    std::optional<BootChip> cic;         // nullopt: unknown boot code, or not read
    std::optional<CrcPair> computed_crc; // set when the checked megabyte and the chip are known
    std::optional<bool> intact;          // computed_crc == header_crc; nullopt when not computed

    // The catalogue release whose check1/check2 equal header_crc.
    const gameinfo* release = nullptr;
    bool size_differs = false; // release set and size is not the release's romsize
    bool renamed = false;      // release set, read from an archive whose file name is not its zipname

    // Set when digests were asked for and the image was read (or its
    // archive's directory describes it) to its end.
    std::optional<ImageDigests> digests;
};

enum class FileOutcome {
    images,              // images holds one report per image (each may carry its own fault)
    not_image,           // neither a cartridge image nor a zip archive
    empty,               // no bytes at all
    no_image_in_archive, // a readable archive without an image member
    unreadable,          // could not be opened or read (missing, directory, permission, I/O)
    damaged,             // a damaged archive or image as a whole
    unsupported,         // a valid archive this reader cannot read (multi-part, ...)
};

struct FileReport {
    std::string file;
    FileOutcome outcome = FileOutcome::images;
    std::string error; // empty exactly when outcome is images
    std::vector<ImageReport> images;
    std::uint64_t bytes_read = 0;     // from the input
    std::uint64_t bytes_inflated = 0; // by zlib, over all members
};

} // namespace qvr::images
