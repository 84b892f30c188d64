// Windows' own cryptography (CNG), which every Windows ships: no library
// to carry, and its hashes use the processor's instructions where it has
// them.
#include "images/strong_hashes.hpp"

#include <array>
#include <new>

#include <windows.h>

#include <bcrypt.h>

namespace qvr::images {

namespace {

// One running hash: its object, freed with it.
class CngHash {
public:
    // With no buffer passed for the hash object, CNG allocates its memory itself and
    // BCryptDestroyHash releases it. A constructor that throws runs no destructor, so a handle
    // that was never created is never destroyed.
    explicit CngHash(BCRYPT_ALG_HANDLE algorithm)
    {
        if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &handle_, nullptr, 0, nullptr, 0, 0)))
            throw std::bad_alloc();
    }
    ~CngHash() { BCryptDestroyHash(handle_); }
    CngHash(const CngHash&) = delete;
    CngHash& operator=(const CngHash&) = delete;

    void update(std::span<const std::uint8_t> bytes)
    {
        // The call takes at most 4 GiB at a time.
        constexpr std::size_t most = 1u << 30;
        // Pieces of 1 GiB keep each length within a ULONG: 2.5 GiB goes in as 1, 1 and 0.5 GiB,
        // the last cut short by std::min.
        for (std::size_t at = 0; at < bytes.size(); at += most) {
            const auto part = bytes.subspan(at, std::min(most, bytes.size() - at));
            // The cast is needed because the parameter is not const, though the call only reads
            // its input.
            BCryptHashData(handle_, const_cast<PUCHAR>(part.data()), static_cast<ULONG>(part.size()), 0);
        }
    }

    // N must be the digest length of the algorithm: 16 for MD5, 20 for SHA-1, 32 for SHA-256.
    // Finishing ends the hash, so no update may follow.
    template <std::size_t N> std::array<std::uint8_t, N> finish()
    {
        std::array<std::uint8_t, N> out{};
        BCryptFinishHash(handle_, out.data(), static_cast<ULONG>(out.size()), 0);
        return out;
    }

private:
    BCRYPT_HASH_HANDLE handle_ = nullptr;
};

// An algorithm provider, opened for one hasher's life.
class CngAlgorithm {
public:
    explicit CngAlgorithm(LPCWSTR name)
    {
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle_, name, nullptr, 0)))
            throw std::bad_alloc();
    }
    ~CngAlgorithm() { BCryptCloseAlgorithmProvider(handle_, 0); }
    CngAlgorithm(const CngAlgorithm&) = delete;
    CngAlgorithm& operator=(const CngAlgorithm&) = delete;

    BCRYPT_ALG_HANDLE handle() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// The order of the members matters: the provider is opened before the hash made from it, and being
// destroyed in reverse order, the hash goes before its provider closes.
struct CngRunning {
    CngAlgorithm algorithm;
    CngHash hash;
    explicit CngRunning(LPCWSTR name) : algorithm(name), hash(algorithm.handle()) {}
};

} // namespace

// A null pointer means that the hash was not chosen; update and finish both pass it over.
struct StrongHashes::State {
    std::unique_ptr<CngRunning> md5;
    std::unique_ptr<CngRunning> sha1;
    std::unique_ptr<CngRunning> sha256;
};

StrongHashes::StrongHashes(HashChoice choice) : state_(std::make_unique<State>())
{
    if (choice.md5)
        state_->md5 = std::make_unique<CngRunning>(BCRYPT_MD5_ALGORITHM);
    if (choice.sha1)
        state_->sha1 = std::make_unique<CngRunning>(BCRYPT_SHA1_ALGORITHM);
    if (choice.sha256)
        state_->sha256 = std::make_unique<CngRunning>(BCRYPT_SHA256_ALGORITHM);
}

StrongHashes::~StrongHashes() = default;

void StrongHashes::update(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    for (auto* running : {state_->md5.get(), state_->sha1.get(), state_->sha256.get()}) {
        if (running)
            running->hash.update(bytes);
    }
}

// Fields of hashes that were not chosen keep whatever digest already held. Call it once, after the
// last update.
void StrongHashes::finish(ContentDigest& digest)
{
    if (state_->md5)
        digest.md5 = state_->md5->hash.finish<16>();
    if (state_->sha1)
        digest.sha1 = state_->sha1->hash.finish<20>();
    if (state_->sha256)
        digest.sha256 = state_->sha256->hash.finish<32>();
}

} // namespace qvr::images
