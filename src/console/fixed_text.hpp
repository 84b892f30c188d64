#pragma once
// Text held in place at its longest: the line being typed and its UTF-8
// form, which typing and reading use without allocating or growing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace qvr {

template <class Char, std::size_t Capacity> class FixedText {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Char* begin() const { return chars_.data(); }
    const Char* end() const { return chars_.data() + size_; }
    Char operator[](std::size_t i) const { return chars_[i]; }
    std::basic_string_view<Char> view() const { return {chars_.data(), size_}; }

    void clear() { size_ = 0; }
    // The caller keeps within the capacity.
    void push_back(Char ch) { chars_[size_++] = ch; }
    void pop_back() { --size_; }
    // Only the characters held are copied.
    void assign(const FixedText& other)
    {
        std::copy_n(other.chars_.data(), other.size_, chars_.data());
        size_ = other.size_;
    }
    // Room for Capacity characters, written by the caller, who then says
    // how many with resize().
    Char* data() { return chars_.data(); }
    void resize(std::size_t size) { size_ = size; }

private:
    std::array<Char, Capacity> chars_{};
    std::size_t size_ = 0;
};

} // namespace qvr
