#pragma once
// The judgement of one image, written once for every command and output:
// intact, modified, cannot be checked (an image whose header was read but
// whose checksums cannot be compared) or cannot be read (nothing to judge).

#include <string>
#include <string_view>

#include "images/report.hpp"

namespace qvr::images {

enum class Verdict {
    intact,            // the computed checksums equal the header's
    modified,          // they differ: the image was modified or damaged
    cannot_be_checked, // too short, a length that does not fit its byte order, or an unknown boot chip
    cannot_be_read, // an archive member that is damaged (its CRC-32 included), encrypted or of a method not supported
};

struct Judgement {
    Verdict verdict = Verdict::cannot_be_read;
    // Why it cannot be checked ("shorter than 1052672 bytes") or read (the
    // member's fault); empty otherwise. Already safe to show.
    std::string reason;
};

Judgement judge(const ImageReport& image);
// The verdict alone, without the words of its reason: for the many images
// of a scan that are only counted or sorted.
Verdict verdict_of(const ImageReport& image);

// "intact", "modified", "cannot be checked", "cannot be read".
std::string_view verdict_word(Verdict verdict);

} // namespace qvr::images
