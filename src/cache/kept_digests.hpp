#pragma once
// An image's digests (size and hashes in both its forms) as kept bytes,
// and back; a part of a kept report (kept_facts.hpp).

#include <optional>
#include <string>
#include <string_view>

#include "images/digests.hpp"

namespace qvr::cache {

std::string encode_digests(const images::ImageDigests& digests);

// nullopt for damaged bytes or a hash of the wrong length.
std::optional<images::ImageDigests> decode_digests(std::string_view bytes);

} // namespace qvr::cache
