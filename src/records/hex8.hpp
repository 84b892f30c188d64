#pragma once
// A checksum word as the cards and the reports write it.

#include <array>
#include <cstdint>
#include <string_view>

namespace qvr {

// Eight uppercase hexadecimal digits, leading zeros included; no
// allocation, since a card writes two of them in every frame.
constexpr std::array<char, 8> hex8(std::uint32_t value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::array<char, 8> text{};
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        *it = digits[value & 0xFu];
        value >>= 4;
    }
    return text;
}

constexpr std::string_view hex8_view(const std::array<char, 8>& text) { return {text.data(), text.size()}; }

} // namespace qvr
