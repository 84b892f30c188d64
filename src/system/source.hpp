#pragma once
// Where the reader's bytes come from: a file, standard input, a pipe or a
// buffer in memory. Seekable inputs are read at offsets; streams only in
// order, and only as far as the reader needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace qvr::system {

// A read that failed for a reason other than the end of the input. The
// message is a short lowercase phrase ("input/output error").
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that ends before the size it was seen to have.
inline constexpr const char* shrank_message = "file shrank while being read";

class Source {
public:
    virtual ~Source() = default;

    // The size in bytes of a seekable input; nullopt for a stream.
    virtual std::optional<std::uint64_t> size() const = 0;

    // Seekable inputs: up to out.size() bytes from offset, fewer only at
    // the end. Throws ReadError.
    std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out)
    {
        const std::size_t got = do_read_at(offset, out);
        bytes_read_ += got;
        return got;
    }

    // Streams: the next bytes, at most out.size() of them; 0 only at the
    // end. Throws ReadError.
    std::size_t read(std::span<std::uint8_t> out)
    {
        const std::size_t got = do_read(out);
        bytes_read_ += got;
        return got;
    }

    std::uint64_t bytes_read() const { return bytes_read_; }

private:
    virtual std::size_t do_read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    virtual std::size_t do_read(std::span<std::uint8_t> out) = 0;

    std::uint64_t bytes_read_ = 0;
};

// A buffer the caller keeps alive, read as a seekable input or as a stream
// that hands out at most chunk bytes a read (to exercise short reads).
class MemorySource : public Source {
public:
    enum class Mode { seekable, stream };

    explicit MemorySource(std::span<const std::uint8_t> bytes, Mode mode = Mode::seekable, std::size_t chunk = SIZE_MAX)
        : bytes_(bytes), mode_(mode), chunk_(chunk == 0 ? 1 : chunk)
    {
    }

    std::optional<std::uint64_t> size() const override
    {
        if (mode_ == Mode::stream)
            return std::nullopt;
        return bytes_.size();
    }

private:
    std::size_t do_read_at(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::size_t do_read(std::span<std::uint8_t> out) override;

    std::span<const std::uint8_t> bytes_;
    Mode mode_;
    std::size_t chunk_;
    std::size_t position_ = 0;
};

} // namespace qvr::system
