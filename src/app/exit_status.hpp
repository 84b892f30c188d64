#pragma once
// The exit statuses of the commands, for scripts to test.

namespace qvr {

enum class ExitStatus : int {
    // Every card found; every image a catalogue release with intact checksums.
    ok = 0,
    // A card not found; an image unknown to the catalogue, modified or
    // damaged, or one whose checksums cannot be checked.
    not_all_found = 1,
    // A usage error, or a file that could not be read as an image at all.
    failed = 2,
    // The output could not be written (a full disk), as in the dialogue: a
    // script can tell it from a file that could not be read.
    output_failed = 3,
};

// The worse of two statuses: output_failed over failed over not_all_found
// over ok.
constexpr ExitStatus worse(ExitStatus a, ExitStatus b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

constexpr int status_code(ExitStatus status) { return static_cast<int>(status); }

} // namespace qvr
