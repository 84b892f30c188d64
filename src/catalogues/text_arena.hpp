#pragma once
// The strings of a loaded catalogue, held end to end in one buffer: a DAT of
// 100,000 games has some 300,000 names and hashes, and one allocation each
// would cost more than the text itself.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qvr::catalogues {

// Where one string lies in the arena.
struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

class TextArena {
public:
    // The caller keeps the arena below 4 GiB (a DAT is read to at most 1 GiB).
    TextRef add(std::string_view text)
    {
        const TextRef ref{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(text.size())};
        bytes_.append(text);
        return ref;
    }
    TextRef add(std::span<const std::uint8_t> bytes)
    {
        return add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    std::string_view view(TextRef ref) const { return std::string_view(bytes_).substr(ref.offset, ref.length); }
    std::span<const std::uint8_t> bytes(TextRef ref) const
    {
        return {reinterpret_cast<const std::uint8_t*>(bytes_.data()) + ref.offset, ref.length};
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    void shrink_to_fit() { bytes_.shrink_to_fit(); }
    std::size_t memory() const { return bytes_.capacity(); }

private:
    std::string bytes_;
};

} // namespace qvr::catalogues
