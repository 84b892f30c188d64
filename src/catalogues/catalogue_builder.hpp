#pragma once
// Builds a Catalogue from what a DAT reader finds, checking each value: both
// readers hand over raw text, so every rule about sizes, hashes and bounds
// is written once, here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "catalogues/catalogue.hpp"
#include "catalogues/dat_error.hpp"

namespace qvr::catalogues {

// A rom's attributes, as both formats name them.
enum class RomField : std::uint8_t { name, size, crc, md5, sha1, sha256, status };
inline constexpr std::size_t rom_field_count = 7;

// The field a key names ("flags" is the text format's "status"); nullopt
// for a key passed over.
std::optional<RomField> rom_field(std::string_view key);

// One rom's attributes as the file gives them, viewed where the reader
// holds them until add_rom copies what it keeps; a field not given reads
// as empty.
class RomFields {
public:
    void clear() { given_ = {}; }
    void set(RomField field, std::string_view value)
    {
        values_[index(field)] = value;
        given_[index(field)] = true;
    }
    bool given(RomField field) const { return given_[index(field)]; }
    std::string_view operator[](RomField field) const
    {
        return given(field) ? values_[index(field)] : std::string_view();
    }

private:
    static std::size_t index(RomField field) { return static_cast<std::size_t>(field); }

    std::array<std::string_view, rom_field_count> values_{};
    std::array<bool, rom_field_count> given_{};
};

enum class HeaderField { name, description, version, date, author };

class CatalogueBuilder {
public:
    // at: where the value stands, named in a DatError the call throws.
    void set_header(HeaderField field, std::string_view value, const FaultPlace& at);
    void begin_game(std::string_view name, const FaultPlace& at);
    void set_description(std::string_view value, const FaultPlace& at);
    void add_rom(const RomFields& fields, const FaultPlace& at);
    void end_game();
    bool in_game() const { return in_game_; }
    std::size_t game_count() const { return catalogue_.games_.size(); }
    std::size_t rom_count() const { return catalogue_.roms_.size(); }

    // Adds what builders of the later pieces of the same file found, in
    // order, as if one builder had been given it all; they are left empty.
    // The caller holds the counts to max_games and max_roms.
    void append(std::span<CatalogueBuilder* const> later);

    // The catalogue, sorted and trimmed; the builder is spent.
    Catalogue finish();

private:
    TextRef keep(std::string_view value, const FaultPlace& at);
    TextRef keep_hash(std::string_view hex, std::size_t bytes, const char* what, const FaultPlace& at);

    Catalogue catalogue_;
    std::array<bool, 5> header_given_{}; // by HeaderField: a later piece's value replaces only these
    bool in_game_ = false;
};

} // namespace qvr::catalogues
