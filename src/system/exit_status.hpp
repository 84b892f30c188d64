#pragma once
// The program's exit statuses, for scripts to test: the commands' and the
// dialogue's, in one place so that no two ends share a number by accident.

namespace qvr::system {

enum class ExitStatus : int {
    // Every card found; every image a catalogue release with intact
    // checksums; the dialogue's Exit.
    ok = 0,
    // A card not found; an image unknown to the catalogue, modified or
    // damaged, or one whose checksums cannot be checked.
    not_all_found = 1,
    // The dialogue ended before its Exit: its input ended, or the system
    // ended it.
    ended_early = 1,
    // A usage error, a file that could not be read as an image at all, or a
    // terminal that could not be set up.
    failed = 2,
    // The output could not be written (a full disk): the dialogue's on the
    // POSIX terminal, the command line's anywhere, so that a script can
    // tell it from a file that could not be read.
    output_failed = 3,
    // The dialogue broken off by Ctrl-C or Ctrl-Break.
    broken_off = 255,
};

// The worse of two statuses: output_failed over failed over not_all_found
// over ok.
constexpr ExitStatus worse(ExitStatus a, ExitStatus b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

constexpr int status_code(ExitStatus status) { return static_cast<int>(status); }

} // namespace qvr::system
