#pragma once
// A small collection on disk for the scan's tests, made of test images and
// archives: releases (one of them twice), renamed archives, a short image,
// images no release has, a damaged archive, files that are no images, a
// symbolic-link loop, a FIFO and a name with an escape byte.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {

// An image whose header carries the pair of the catalogue's release at
// `index`: the catalogue knows it, and its computed pair differs.
Bytes release_image(std::size_t index, std::size_t size = checked_end, Order order = Order::big_endian);

// An intact image no release has.
Bytes unknown_image(std::uint32_t seed);

// One deflated member.
Bytes zip_of(const std::string& member, const Bytes& data);

void write_bytes(const TempTree& tree, std::string_view relative, const Bytes& bytes);

// The collection under tree's root:
//   a/Nil-nj2k.zip        release 572 under its own name
//   a/nba copy.zip        release 572 again, renamed
//   b/bugs.v64            release 573, a plain byte-swapped image
//   b/edge-short.z64      release 574, too short to check
//   b/robot.zip           release 578, renamed
//   c/homebrew.z64        intact, no release's
//   c/broken.zip          a damaged archive
//   c/loop -> ..          passed over
//   c/pipe                a FIFO, passed over
//   esc<ESC>[31m.z64      intact, no release's, an escape byte in its name
//   readme.txt, empty     no images: counted, not reported
void make_collection(const TempTree& tree);

} // namespace qvr::test
