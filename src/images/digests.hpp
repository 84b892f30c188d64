#pragma once
// What a caller that matches images against catalogues read from files asks
// the reader for, and what it gets: the digest of each image in its
// big-endian form and in the form the file stores it.

#include "images/strong_hashes.hpp"
#include "records/content_digest.hpp"

namespace qvr::images {

struct DigestRequest {
    // MD5 and SHA-1 beside the CRC-32; every image is read to its end and
    // each zip member's data held against its stored CRC-32.
    bool verify = false;
    // SHA-256 as well (reads every image to its end, like verify).
    bool sha256 = false;
    // False: the report holds no header, boot chip or checksum, only the
    // byte order, size and digests, so that a big-endian zip member needs
    // no more than its first four bytes (its directory gives size and CRC-32).
    bool image_facts = true;
    // Hash on other cores beside the reading: for one large image at a
    // time (identify); the scan's workers already fill the cores.
    bool beside_reading = false;

    bool reads_whole() const { return verify || sha256; }
    HashChoice hashes() const { return {.md5 = verify, .sha1 = verify, .sha256 = sha256}; }
};

struct ImageDigests {
    ContentDigest big_endian;
    ContentDigest as_stored; // equal to big_endian for a big-endian image
    // The archive's directory gave size and CRC-32 of a big-endian member
    // whose data was not read to its end: they are what the archive says.
    bool from_directory = false;
};

} // namespace qvr::images
