// OpenSSL's digest functions called directly: they use the processor's
// SHA and vector instructions where it has them, and unlike the EVP
// interface they pull in no provider loading, so the static binary links
// no dlopen.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "images/strong_hashes.hpp"

#include <openssl/md5.h>
#include <openssl/sha.h>

namespace qvr::images {

struct StrongHashes::State {
    HashChoice choice;
    MD5_CTX md5{};
    SHA_CTX sha1{};
    SHA256_CTX sha256{};
};

StrongHashes::StrongHashes(HashChoice choice) : state_(std::make_unique<State>())
{
    state_->choice = choice;
    if (choice.md5)
        MD5_Init(&state_->md5);
    if (choice.sha1)
        SHA1_Init(&state_->sha1);
    if (choice.sha256)
        SHA256_Init(&state_->sha256);
}

StrongHashes::~StrongHashes() = default;

void StrongHashes::update(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    if (state_->choice.md5)
        MD5_Update(&state_->md5, bytes.data(), bytes.size());
    if (state_->choice.sha1)
        SHA1_Update(&state_->sha1, bytes.data(), bytes.size());
    if (state_->choice.sha256)
        SHA256_Update(&state_->sha256, bytes.data(), bytes.size());
}

void StrongHashes::finish(ContentDigest& digest)
{
    if (state_->choice.md5)
        MD5_Final(digest.md5.emplace().data(), &state_->md5);
    if (state_->choice.sha1)
        SHA1_Final(digest.sha1.emplace().data(), &state_->sha1);
    if (state_->choice.sha256)
        SHA256_Final(digest.sha256.emplace().data(), &state_->sha256);
}

} // namespace qvr::images
