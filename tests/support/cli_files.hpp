#pragma once
// Test images and archives written as files, for the command line to read.

#include <string>
#include <string_view>

#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {

// Writes bytes as the file relative under the tree and returns its path.
inline std::string put_file(const TempTree& tree, std::string_view relative, const Bytes& bytes)
{
    tree.file(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return tree.path(relative);
}

// The checksums of release 586 in a header, over data they do not fit.
inline ImageRecipe modified_586()
{
    ImageRecipe recipe;
    recipe.header_crc = Pair{0x9B500E8E, 0xE90550B3};
    return recipe;
}

} // namespace qvr::test
