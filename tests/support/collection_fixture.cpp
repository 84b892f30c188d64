/*
 * Builds a fixed tree of generated images, archives and odd entries on disk for a scan to walk.
 * Each image is made in memory from a recipe, may be wrapped as a one-member zip, and is then
 * written in binary under the tree. Fixed seeds give the same bytes on every run. Folders come
 * first, because opening an output file does not create its parent.
 */
#include "support/collection_fixture.hpp"

#include <fstream>
#include <stdexcept>

#include "records/catalogue.hpp"

namespace qvr::test {

Bytes release_image(std::size_t index, std::size_t size, Order order)
{
    const gameinfo& release = releases.at(index);
    ImageRecipe recipe;
    recipe.order = order;
    recipe.size = size;
    // Offset by 100 so that release images do not share a seed with the unknown images, which use
    // 7, 8 and 9.
    recipe.seed = static_cast<std::uint32_t>(index + 100);
    recipe.header_crc = Pair{release.check1, release.check2};
    return build_image(recipe);
}

Bytes unknown_image(std::uint32_t seed)
{
    ImageRecipe recipe;
    recipe.seed = seed;
    recipe.title = "HOMEBREW";
    return build_image(recipe);
}

Bytes zip_of(const std::string& member, const Bytes& data) { return build_zip({{.name = member, .data = data}}); }

void write_bytes(const TempTree& tree, std::string_view relative, const Bytes& bytes)
{
    std::ofstream out(tree.path(relative), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + tree.path(relative));
}

void make_collection(const TempTree& tree)
{
    tree.folder("a");
    tree.folder("b");
    tree.folder("c");
    // This archive and the next hold identical image bytes; only the archive and member names
    // differ.
    write_bytes(tree, "a/Nil-nj2k.zip", zip_of("nj2k.z64", release_image(0)));
    write_bytes(tree, "a/nba copy.zip", zip_of("NBA Jam.z64", release_image(0)));
    write_bytes(tree, "b/bugs.v64", release_image(1, checked_end, Order::byte_swapped));
    write_bytes(tree, "b/edge-short.z64", release_image(2, 0x2000));
    write_bytes(tree, "b/robot.zip", zip_of("robot.n64", release_image(3, checked_end, Order::little_endian)));
    write_bytes(tree, "c/homebrew.z64", unknown_image(7));
    Bytes broken = zip_of("cut.z64", unknown_image(8));
    broken.resize(broken.size() / 2); // no directory left
    write_bytes(tree, "c/broken.zip", broken);
    tree.symlink("..", "c/loop");
    tree.fifo("c/pipe");
    write_bytes(tree, "esc\x1b[31m.z64", unknown_image(9));
    tree.file("readme.txt", "Not an image.\n");
    tree.file("empty");
}

} // namespace qvr::test
