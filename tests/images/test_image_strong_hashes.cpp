// MD5, SHA-1 and SHA-256 as the platform's library gives them, held against
// the published test vectors, whole and fed in pieces.
#include <gtest/gtest.h>

#include <string>

#include "images/strong_hashes.hpp"

namespace qvr::test {
namespace {

// N is deduced from the digest, so one function serves the 16, 20 and 32 bytes of the three
// hashes. A missing digest becomes a word that no hex text can equal, which makes the failure easy
// to read.
template <std::size_t N> std::string hex(const std::optional<std::array<std::uint8_t, N>>& digest)
{
    if (!digest)
        return "(none)";
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : *digest) {
        // The high half comes first, as in the published text: 0xd4 gives d and then 4.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The piece must be greater than zero, or the loop would never advance.
ContentDigest hash_in_pieces(const std::string& text, std::size_t piece, images::HashChoice choice)
{
    images::StrongHashes hashes(choice);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The last piece is cut to what remains: a million bytes in pieces of 63 end with a single
    // byte. Empty text makes no update at all, so finish must also work on a hash that was fed
    // nothing.
    for (std::size_t at = 0; at < text.size(); at += piece)
        hashes.update({bytes + at, std::min(piece, text.size() - at)});
    ContentDigest digest;
    hashes.finish(digest);
    return digest;
}

// The expected digests are in lower case, because hex writes them so and the texts are compared
// exactly.
struct Vector {
    const char* what;
    std::string input;
    const char* md5;
    const char* sha1;
    const char* sha256;
};

TEST(StrongHashes, KnownVectorsWholeAndInPieces)
{
    const std::vector<Vector> vectors{
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"a million a", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    const images::HashChoice all{.md5 = true, .sha1 = true, .sha256 = true};
    for (const Vector& v : vectors) {
        // The first size passes each input whole. All three hashes work on blocks of 64 bytes; 63
        // and 4097 do not line up with them, so partial blocks must be carried from one update to
        // the next.
        for (std::size_t piece : {std::size_t{1000000}, std::size_t{1}, std::size_t{63}, std::size_t{4097}}) {
            if (piece == 1 && v.input.size() > 1000)
                continue; // a byte at a time over a megabyte proves nothing more
            SCOPED_TRACE(std::string(v.what) + " in pieces of " + std::to_string(piece));
            const ContentDigest digest = hash_in_pieces(v.input, piece, all);
            EXPECT_EQ(hex(digest.md5), v.md5);
            EXPECT_EQ(hex(digest.sha1), v.sha1);
            EXPECT_EQ(hex(digest.sha256), v.sha256);
        }
    }
}

TEST(StrongHashes, OnlyTheChosenHashesAreComputed)
{
    // A field left out of the choice counts as not wanted, and its digest must stay empty rather
    // than hold zeros.
    const ContentDigest sha256_only = hash_in_pieces("abc", 3, {.sha256 = true});
    EXPECT_FALSE(sha256_only.md5);
    EXPECT_FALSE(sha256_only.sha1);
    EXPECT_EQ(hex(sha256_only.sha256), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const ContentDigest md5_sha1 = hash_in_pieces("abc", 1, {.md5 = true, .sha1 = true});
    EXPECT_EQ(hex(md5_sha1.md5), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hex(md5_sha1.sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_FALSE(md5_sha1.sha256);
}

} // namespace
} // namespace qvr::test
