#pragma once
// The fixdat: a DAT, in the XML format, of what a collection lacks of each
// loaded catalogue: its missing games whole, and of its incomplete games the
// roms not found. read_dat reads it back.

#include <span>
#include <string>
#include <string_view>

#include "catalogues/catalogue.hpp"
#include "catalogues/dat_tally.hpp"

namespace qvr::catalogues {

struct FixdatSource {
    const Catalogue& catalogue;
    const DatTally& tally;
    std::string_view file; // as the user named it
};

// date: the day it is written, "2027-01-01".
std::string write_fixdat(std::span<const FixdatSource> sources, std::string_view date);

// Text for an XML attribute or element: markup characters as references;
// control bytes XML cannot hold and bytes that are not UTF-8 as U+FFFD; cut
// so that it reads back within the readers' bound on a value.
std::string xml_escaped(std::string_view text);

} // namespace qvr::catalogues
