#pragma once
// A catalogue as the command line loaded it: the file it was named by and
// what it holds. Several are matched in the order given.

#include <string>
#include <string_view>

#include "catalogues/catalogue.hpp"

namespace qvr::catalogues {

struct LoadedDat {
    std::string file; // as the user named it
    Catalogue catalogue;

    // What reports call it: the header's name, or the file's when it has none.
    std::string_view title() const
    {
        const std::string_view name = catalogue.text(catalogue.header().name);
        return name.empty() ? std::string_view(file) : name;
    }
};

} // namespace qvr::catalogues
