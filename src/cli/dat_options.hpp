#pragma once
// The options that hold images against catalogues read from DAT files:
// --dat FILE (repeatable), --verify, and on scan --fixdat FILE. The DATs are
// loaded before any image is read, so that a DAT that cannot be read stops
// the command at once.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/loaded_dat.hpp"
#include "cli/arguments.hpp"
#include "images/digests.hpp"
#include "reports/output.hpp"

namespace qvr {

inline constexpr CommandOption dat_option = {.name = "dat", .value = "a DAT file"};
inline constexpr CommandOption verify_option = {.name = "verify"};
inline constexpr CommandOption fixdat_option = {.name = "fixdat", .value = "a file to write"};

struct DatChoice {
    std::vector<std::string> files; // in the order given
    bool verify = false;
    std::optional<std::string> fixdat;
};

// Takes the option if it is one of the three; false for any other.
bool take_dat_option(const CommandOption& option, const std::string& value, DatChoice& choice);

// Every DAT of the choice, in its order; nullopt when one cannot be read,
// after its line ("qvrinfo: FILE: line 3: a rom without a size") on err.
// A large XML DAT is read on up to jobs threads (0: every core).
std::optional<std::vector<catalogues::LoadedDat>> load_dats(const DatChoice& choice, Output& err, unsigned jobs = 0);

// What the image reader must compute for these DATs: nullopt when neither
// a DAT nor --verify asks for digests. image_facts: the header, boot chip
// and checksum too.
std::optional<images::DigestRequest> digest_request(const DatChoice& choice,
                                                    std::span<const catalogues::LoadedDat> dats, bool image_facts);

} // namespace qvr
