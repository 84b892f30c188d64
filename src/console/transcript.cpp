// Out of line on purpose, in a file of their own: a console drawing a
// terminal tests a flag and skips these calls, and inlined they would make
// each of its writes save and restore the buffer's registers.
#include "console/transcript.hpp"

#include <cstdint>
#include <cstring>
#include <string>

namespace qvr {

namespace {

// A long transcript goes to the device as it grows rather than all at the
// next wait.
constexpr std::size_t hand_over_size = 64 * 1024;
// Past the hand-over size: more than the longest text a screen writes at
// once or a typed line holds, and the line feed after it.
constexpr std::size_t room_past = 4 * 1024;
constexpr std::size_t capacity = hand_over_size + room_past;

// Copies n bytes, where sizeof(Word) <= n <= 2 * sizeof(Word) * words, as
// a head and a tail of that many words, which may overlap.
template <class Word, int words = 1> void copy_ends(char* to, const char* from, std::size_t n)
{
    constexpr std::size_t block = sizeof(Word) * words;
    Word head[words];
    Word tail[words];
    std::memcpy(head, from, block);
    std::memcpy(tail, from + n - block, block);
    std::memcpy(to, head, block);
    std::memcpy(to + n - block, tail, block);
}

// Most pieces are a few dozen bytes: copied in words here, without the
// call to the library's copy and its choice by length.
void copy_piece(char* to, const char* from, std::size_t n)
{
    if (n <= 16) {
        if (n >= 8)
            copy_ends<std::uint64_t>(to, from, n);
        else if (n >= 4)
            copy_ends<std::uint32_t>(to, from, n);
        else if (n >= 2)
            copy_ends<std::uint16_t>(to, from, n);
        else if (n == 1)
            *to = *from;
    } else if (n <= 32) {
        copy_ends<std::uint64_t, 2>(to, from, n);
    } else {
        std::memcpy(to, from, n);
    }
}

} // namespace

Transcript::Transcript(Device& device) : device_(device)
{
    if (device.takes_transcript())
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
}

// What is gathered stays below the hand-over size between calls, so a
// piece of up to room_past bytes and its line feed always fit.

void Transcript::append_byte(char byte)
{
    if (size_ == capacity) // only after thousands of bytes with no text between
        hand_over();
    buffer_[size_++] = byte;
}

void Transcript::clear() { append_byte('\f'); }

void Transcript::line_end() { append_byte('\n'); }

void Transcript::text(std::string_view text)
{
    if (text.size() > capacity - size_) {
        text_beyond_room(text);
        return;
    }
    // In locals: the copy's stores could otherwise alias the members.
    const std::size_t size = size_ + text.size();
    copy_piece(buffer_.get() + size_, text.data(), text.size());
    size_ = size;
    if (size >= hand_over_size)
        hand_over();
}

void Transcript::line(std::string_view text)
{
    if (text.size() >= capacity - size_) {
        text_beyond_room(text);
        line_end();
        return;
    }
    char* const buffer = buffer_.get();
    std::size_t size = size_ + text.size();
    copy_piece(buffer + size_, text.data(), text.size());
    if (size >= hand_over_size) {
        size_ = size;
        hand_over();
        size = 0;
    }
    buffer[size] = '\n';
    size_ = size + 1;
}

void Transcript::text_beyond_room(std::string_view text)
{
    std::string whole(buffer_.get(), size_);
    whole += text;
    size_ = 0;
    device_.on_transcript(whole);
}

void Transcript::hand_over()
{
    if (size_ != 0) {
        device_.on_transcript(std::string_view(buffer_.get(), size_));
        size_ = 0;
    }
}

} // namespace qvr
