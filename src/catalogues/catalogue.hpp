#pragma once
// A catalogue read from a DAT file: its header, its games in file order and
// their roms, as plain data that the scan's workers only read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/rom_index.hpp"
#include "catalogues/text_arena.hpp"

namespace qvr::catalogues {

enum class RomStatus : std::uint8_t { good, verified, baddump, nodump };

// The hashes a DAT may give beside the CRC-32, as bits of a set.
enum HashBit : std::uint8_t { hash_md5 = 1, hash_sha1 = 2, hash_sha256 = 4 };

struct DatRom {
    TextRef name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint32_t game = 0; // index of its game
    TextRef md5;            // raw bytes in the arena; empty when not given
    TextRef sha1;
    TextRef sha256;
    RomStatus status = RomStatus::good;
    bool has_crc = false; // a nodump rom may have none

    std::uint8_t hashes() const
    {
        return static_cast<std::uint8_t>((md5.length ? hash_md5 : 0) | (sha1.length ? hash_sha1 : 0) |
                                         (sha256.length ? hash_sha256 : 0));
    }
};

struct DatGame {
    TextRef name;
    TextRef description;
    std::uint32_t first_rom = 0;
    std::uint32_t rom_count = 0;
};

struct DatHeader {
    TextRef name;
    TextRef description;
    TextRef version;
    TextRef date;
    TextRef author;
};

class Catalogue {
public:
    std::string_view text(TextRef ref) const { return arena_.view(ref); }
    std::span<const std::uint8_t> bytes(TextRef ref) const { return arena_.bytes(ref); }

    const DatHeader& header() const { return header_; }
    std::span<const DatGame> games() const { return games_; }
    std::span<const DatRom> roms() const { return roms_; }
    std::span<const DatRom> roms_of(const DatGame& game) const
    {
        return std::span<const DatRom>(roms_).subspan(game.first_rom, game.rom_count);
    }
    const RomIndex& index() const { return index_; }

    // Whether any rom gives a SHA-256: only then need a verifying pass compute one.
    bool gives_sha256() const { return gives_sha256_; }

    // The bytes this catalogue holds in memory.
    std::size_t memory() const;

private:
    friend class CatalogueBuilder;

    TextArena arena_;
    DatHeader header_;
    std::vector<DatGame> games_;
    std::vector<DatRom> roms_;
    RomIndex index_;
    bool gives_sha256_ = false;
};

} // namespace qvr::catalogues
