#pragma once
// Reading a DAT file's text into a Catalogue. read_dat tells the two formats
// apart by their first character: '<' opens the XML format, anything else
// is held to the older text format ("clrmamepro ( ... ) game ( ... )").
// Each throws DatError naming the line of the first fault.

#include <cstddef>

#include "catalogues/byte_input.hpp"
#include "catalogues/catalogue.hpp"

namespace qvr::catalogues {

// How the XML format is read: a file of up to pieces_up_to bytes is held
// whole and parsed in pieces of at least piece_bytes on up to threads
// cores at once, with the same catalogue and the same first fault as one
// parse from its start.
struct ReadOptions {
    unsigned threads = 1;
    std::size_t piece_bytes = 256 * 1024;
    std::size_t pieces_up_to = 64 * 1024 * 1024;
};

// Every core the machine has.
ReadOptions every_core();

Catalogue read_dat(ByteInput& input, const ReadOptions& options = {});

// The readers of each format, from the first byte of input.
Catalogue read_xml_dat(InputBuffer& input, const ReadOptions& options);
Catalogue read_text_dat(InputBuffer& input);

} // namespace qvr::catalogues
