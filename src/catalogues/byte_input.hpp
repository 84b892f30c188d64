#pragma once
// Where a DAT's bytes come from: a file, an archive member being inflated,
// or memory (tests and the fuzz targets). Read in order, in chunks, so that
// a large DAT is never held whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvr::catalogues {

class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Up to out.size() bytes; 0 only at the end. Throws DatError.
    virtual std::size_t read(std::span<std::uint8_t> out) = 0;
};

class MemoryInput : public ByteInput {
public:
    // bytes: the caller's, kept alive as long as the input.
    explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// A ByteInput read through a buffer, one byte or one chunk at a time, with
// the whole file held to max_dat_bytes.
class InputBuffer {
public:
    explicit InputBuffer(ByteInput& input) : input_(input), buffer_(64 * 1024) {}

    // The next byte, or -1 at the end.
    int peek()
    {
        if (begin_ == end_ && !fill())
            return -1;
        return buffer_[begin_];
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
            ++begin_;
        return c;
    }
    // The buffered bytes not yet taken (filling first when none are), all
    // taken at once; empty at the end.
    std::span<const std::uint8_t> take_chunk();

    // Bytes taken so far.
    std::uint64_t offset() const { return consumed_before_ + begin_; }

private:
    bool fill();

    ByteInput& input_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_before_ = 0; // bytes of earlier fills
};

} // namespace qvr::catalogues
