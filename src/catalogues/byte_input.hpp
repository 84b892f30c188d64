#pragma once
// Where a DAT's bytes come from: a file, an archive member being inflated,
// or memory (tests and the fuzz targets). Read in order, in chunks, so that
// a large DAT is never held whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvr::catalogues {

class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Up to out.size() bytes; 0 only at the end. Throws DatError.
    virtual std::size_t read(std::span<std::uint8_t> out) = 0;
    // The bytes still to come where they are known beforehand: room for
    // them is made once. A guess only; read says where the end is.
    virtual std::optional<std::uint64_t> size_left() const { return std::nullopt; }
};

class MemoryInput : public ByteInput {
public:
    // bytes: the caller's, kept alive as long as the input.
    explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<std::uint8_t> out) override;
    std::optional<std::uint64_t> size_left() const override { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

// A ByteInput read through one buffer, with the whole file held to
// max_dat_bytes. A reader scans the buffered bytes in place and, when it
// reaches their end inside a token, reads more with the bytes it has not
// taken moved to the front: a token is always whole in the buffer, and is
// copied only when the reader keeps it.
class InputBuffer {
public:
    // Far more than a token (a value is held to max_value_bytes), so the
    // bytes kept for one leave room to read into.
    static constexpr std::size_t capacity = 256 * 1024;

    explicit InputBuffer(ByteInput& input) : input_(input), buffer_(capacity) {}

    // The bytes buffered and not yet taken; valid until read_more.
    std::span<const std::uint8_t> window() const { return {buffer_.data() + begin_, end_ - begin_}; }
    // Takes count bytes of the window.
    void take(std::size_t count) { begin_ += count; }
    // Reads more bytes after the window (moved to the buffer's front
    // first); false at the end of the input.
    bool read_more();

    // The next byte, or -1 at the end.
    int peek()
    {
        if (begin_ == end_ && !read_more())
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

    // Up to out.size() of the bytes not yet taken, all taken; 0 at the end.
    // Once the window is drained they come straight from the input, for a
    // reader with a buffer of its own.
    std::size_t read(std::span<std::uint8_t> out);
    // The bytes not yet taken, where the input knows how many are to come.
    std::optional<std::uint64_t> size_left() const
    {
        const std::optional<std::uint64_t> unread = input_.size_left();
        return unread ? std::optional<std::uint64_t>(*unread + (end_ - begin_)) : std::nullopt;
    }

private:
    std::size_t read_input(std::span<std::uint8_t> out);

    ByteInput& input_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t total_ = 0; // bytes read from the input
};

} // namespace qvr::catalogues
