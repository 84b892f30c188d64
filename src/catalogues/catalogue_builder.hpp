#pragma once
// Builds a Catalogue from what a DAT reader finds, checking each value: both
// readers hand over raw text, so every rule about sizes, hashes and bounds
// is written once, here.

#include <string>
#include <string_view>

#include "catalogues/catalogue.hpp"

namespace qvr::catalogues {

// One rom's attributes as the file gives them; a field not given is unset.
struct RomFields {
    std::string name, size, crc, md5, sha1, sha256, status;
    bool has_name = false, has_size = false, has_crc = false;

    void clear() { *this = RomFields{}; }
    // One attribute of a rom, as both formats name them; an unknown key
    // is passed over.
    void set(std::string_view key, std::string_view value);
};

enum class HeaderField { name, description, version, date, author };

class CatalogueBuilder {
public:
    // where: the position named in a DatError the call throws.
    void set_header(HeaderField field, std::string_view value, const std::string& where);
    void begin_game(std::string_view name, const std::string& where);
    void set_description(std::string_view value, const std::string& where);
    void add_rom(const RomFields& fields, const std::string& where);
    void end_game();
    bool in_game() const { return in_game_; }

    // The catalogue, sorted and trimmed; the builder is spent.
    Catalogue finish();

private:
    TextRef keep(std::string_view value, const std::string& where);
    TextRef keep_hash(std::string_view hex, std::size_t bytes, const char* what, const std::string& where);

    Catalogue catalogue_;
    bool in_game_ = false;
};

} // namespace qvr::catalogues
