#pragma once
// Reading a DAT file's text into a Catalogue. read_dat tells the two formats
// apart by their first character: '<' opens the XML format, anything else
// is held to the older text format ("clrmamepro ( ... ) game ( ... )").
// Each throws DatError naming the line of the first fault.

#include "catalogues/byte_input.hpp"
#include "catalogues/catalogue.hpp"

namespace qvr::catalogues {

Catalogue read_dat(ByteInput& input);

// The readers of each format, from the first byte of input.
Catalogue read_xml_dat(InputBuffer& input);
Catalogue read_text_dat(InputBuffer& input);

} // namespace qvr::catalogues
