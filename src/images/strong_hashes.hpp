#pragma once
// MD5, SHA-1 and SHA-256 over one stream of bytes, each only when asked
// for: the stronger checks a catalogue read from a file may give beside
// the CRC-32. The platform's own library computes them, one file per
// platform (posix/strong_hashes_posix.cpp, windows/strong_hashes_windows.cpp).

#include <cstdint>
#include <memory>
#include <span>

#include "records/content_digest.hpp"

namespace qvr::images {

struct HashChoice {
    bool md5 = false;
    bool sha1 = false;
    bool sha256 = false;

    bool any() const { return md5 || sha1 || sha256; }
};

class StrongHashes {
public:
    explicit StrongHashes(HashChoice choice);
    ~StrongHashes();
    StrongHashes(const StrongHashes&) = delete;
    StrongHashes& operator=(const StrongHashes&) = delete;

    void update(std::span<const std::uint8_t> bytes);

    // Sets the chosen hashes in digest, leaving its size and CRC-32 alone.
    // The object is spent afterwards.
    void finish(ContentDigest& digest);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qvr::images
