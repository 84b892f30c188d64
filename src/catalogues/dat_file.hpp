#pragma once
// Loading a DAT named on the command line: a plain file, or the one .dat or
// .xml member of a zip archive, as catalogues are published.

#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogues/catalogue.hpp"
#include "catalogues/dat_readers.hpp"

namespace qvr::catalogues {

// The one line that says why: "FILE: line 12: a rom without a size", the
// file's name escaped for a terminal.
class DatFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Catalogue load_dat_file(std::string_view path, const ReadOptions& options = every_core());

} // namespace qvr::catalogues
