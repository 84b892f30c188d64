#pragma once
// The XML format parsed in pieces on several cores. The file is cut before
// games that open a line, and each piece is parsed after a copy of the
// file's head (its prolog and the root's start tag), in the state one parse
// from the start would be in there. The cuts are trusted only when every
// piece reads without a fault and ends between elements under the root:
// then the pieces' catalogues joined are the file's. Anything else (a
// fault, a cut inside a comment, the game or rom bound passed) is left to
// one parse from the start, which alone says which fault comes first and
// on what line.

#include <cstdint>
#include <optional>
#include <vector>

#include "catalogues/catalogue.hpp"

namespace qvr::catalogues {

// The catalogue, or nullopt where only one parse from the start can give
// the answer. text is the whole file; it is freed once the pieces are read,
// before they are joined, and kept where nullopt leaves it to that parse.
std::optional<Catalogue> read_xml_in_pieces(std::vector<std::uint8_t>& text, unsigned threads, std::size_t piece_bytes);

} // namespace qvr::catalogues
