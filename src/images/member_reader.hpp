#pragma once
// Reading a member's data, stored or deflated, from a cursor standing at
// its first byte: as much of its start as the caller asks for, no more.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "images/cursor.hpp"

namespace qvr::images {

class MemberReader {
public:
    // compressed_size: nullopt for a streamed deflated member whose size
    // follows its data (the deflate stream marks its own end). Throws
    // MemberFault, whose message does not name the member.
    MemberReader(Cursor& cursor, bool deflated, std::optional<std::uint64_t> compressed_size);
    ~MemberReader();
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    // The next bytes of the member into out; 0 once it has ended. Throws
    // MemberFault on damaged data.
    std::size_t read(std::span<std::uint8_t> out);

    // Reads until out is full or the member ends; the count read.
    std::size_t fill(std::span<std::uint8_t> out);

    // Moves the cursor past the rest of the member: skips a known size,
    // inflates an unknown one into scratch (at most limit bytes in all, or
    // MemberFault). Returns the member's uncompressed bytes read in all.
    std::uint64_t finish(std::span<std::uint8_t> scratch, std::uint64_t limit);

    bool ended() const { return ended_; }
    std::uint64_t produced() const { return produced_; }
    std::uint64_t inflated() const { return deflated_ ? produced_ : 0; }

private:
    std::size_t read_stored(std::span<std::uint8_t> out);
    std::size_t read_deflated(std::span<std::uint8_t> out);

    struct Inflater;
    Cursor& cursor_;
    bool deflated_;
    std::optional<std::uint64_t> remaining_; // compressed bytes not yet taken
    std::unique_ptr<Inflater> inflater_;
    bool ended_ = false;
    std::uint64_t produced_ = 0;
};

} // namespace qvr::images
