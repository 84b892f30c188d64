/*
 * Turns a pair of image digests into bytes for the cache and back. Each digest is encoded as its
 * own run of tagged fields, and the pair wraps both runs as fields of an outer one, with a flag
 * beside them. Decoding goes the same way inward and yields nothing if a required part is absent
 * or malformed, so a caller gets a whole pair or none.
 */
#include "cache/kept_digests.hpp"

#include <algorithm>
#include <array>

#include "cache/tagged_fields.hpp"

namespace qvr::cache {

namespace {

// Tags of a digest's fields and of the pair's; new fields take new tags.
enum DigestTag : std::uint32_t {
    digest_size = 1,
    digest_crc32 = 2,
    digest_md5 = 3,
    digest_sha1 = 4,
    digest_sha256 = 5
};
enum PairTag : std::uint32_t { pair_big_endian = 1, pair_as_stored = 2, pair_from_directory = 3 };

template <std::size_t N> std::string_view bytes_of(const std::array<std::uint8_t, N>& hash)
{
    return {reinterpret_cast<const char*>(hash.data()), N};
}

// Refuses a payload of any other length before touching hash, so a stored hash is neither cut nor
// padded.
template <std::size_t N> bool set_hash(std::optional<std::array<std::uint8_t, N>>& hash, std::string_view bytes)
{
    if (bytes.size() != N)
        return false;
    hash.emplace();
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(hash->data()));
    return true;
}

// A hash that was not computed is left out, and decoding then leaves it empty; size and CRC-32 are
// always written.
std::string encode_digest(const ContentDigest& digest)
{
    FieldWriter out;
    out.number(digest_size, digest.size);
    out.number(digest_crc32, digest.crc32);
    if (digest.md5)
        out.text(digest_md5, bytes_of(*digest.md5));
    if (digest.sha1)
        out.text(digest_sha1, bytes_of(*digest.sha1));
    if (digest.sha256)
        out.text(digest_sha256, bytes_of(*digest.sha256));
    return out.bytes();
}

std::optional<ContentDigest> decode_digest(std::string_view bytes)
{
    ContentDigest digest;
    // Zero is a valid size and a valid CRC-32, so their presence is tracked apart from their
    // values.
    bool sized = false;
    bool checked = false;
    FieldReader in(bytes);
    while (const auto field = in.next()) {
        // Stays true for an unknown tag, which is thereby skipped and not refused.
        bool fits = true;
        if (field->tag == digest_size) {
            const auto number = number_of(field->payload);
            fits = number.has_value();
            digest.size = number.value_or(0);
            sized = fits;
        } else if (field->tag == digest_crc32) {
            const auto number = number_of(field->payload);
            // 4294967295 passes and 4294967296 is refused; without the test the cast would turn
            // the latter into 0.
            fits = number && *number <= UINT32_MAX;
            digest.crc32 = static_cast<std::uint32_t>(number.value_or(0));
            checked = fits;
        } else if (field->tag == digest_md5) {
            fits = set_hash(digest.md5, field->payload);
        } else if (field->tag == digest_sha1) {
            fits = set_hash(digest.sha1, field->payload);
        } else if (field->tag == digest_sha256) {
            fits = set_hash(digest.sha256, field->payload);
        }
        if (!fits)
            return std::nullopt;
    }
    // The loop also stops when the reader meets damage, so only this test tells that from a proper
    // end.
    if (in.damaged() || !sized || !checked)
        return std::nullopt;
    return digest;
}

} // namespace

// The inner and outer fields are read by separate readers, so both sets of tags can start at 1.
std::string encode_digests(const images::ImageDigests& digests)
{
    FieldWriter out;
    out.text(pair_big_endian, encode_digest(digests.big_endian));
    out.text(pair_as_stored, encode_digest(digests.as_stored));
    out.number(pair_from_directory, digests.from_directory ? 1 : 0);
    return out.bytes();
}

std::optional<images::ImageDigests> decode_digests(std::string_view bytes)
{
    std::optional<ContentDigest> big_endian;
    std::optional<ContentDigest> as_stored;
    std::optional<std::uint64_t> from_directory;
    FieldReader in(bytes);
    while (const auto field = in.next()) {
        // A digest that fails to decode leaves the optional empty, and the test after the loop
        // refuses the pair.
        if (field->tag == pair_big_endian)
            big_endian = decode_digest(field->payload);
        else if (field->tag == pair_as_stored)
            as_stored = decode_digest(field->payload);
        else if (field->tag == pair_from_directory)
            from_directory = number_of(field->payload);
    }
    // The flag is written as 0 or 1 only, so a 2 means the bytes are not ours as written.
    if (in.damaged() || !big_endian || !as_stored || !from_directory || *from_directory > 1)
        return std::nullopt;
    return images::ImageDigests{
        .big_endian = *big_endian, .as_stored = *as_stored, .from_directory = *from_directory == 1};
}

} // namespace qvr::cache
