#pragma once
// Input that is no console (a pipe, a file, NUL), read a chunk at a time
// over a thin interface, with the one rule for telling where it ends.

#include <cstddef>
#include <span>
#include <string>

namespace qvr {

struct RawRead {
    bool ok = false;       // the read succeeded
    std::size_t count = 0; // the bytes it gave
};

// The standard input's Win32 calls; the real one is in the Windows build.
class InputStream {
public:
    virtual ~InputStream() = default;
    // One blocking read into buffer.
    virtual RawRead read(std::span<char> buffer) = 0;
    // Whether the input is a pipe that can still give bytes: its writer is
    // there, or bytes wait in it.
    virtual bool pipe_open() = 0;
};

// Appends the next bytes of the input to bytes; false at its end.
//
// A failed read ends the input: on Windows, a pipe whose writer has gone
// fails with a broken pipe. A read that succeeds with no bytes is an empty
// write while the pipe is open (Windows passes those on), and otherwise
// the end: a file at its end, and under Wine a pipe from a POSIX shell,
// which ends that way and never with a broken pipe.
bool read_next(InputStream& input, std::string& bytes);

} // namespace qvr
