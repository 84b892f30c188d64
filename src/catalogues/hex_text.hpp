#pragma once
// Hash values as DATs write them: hex digits, either case.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qvr::catalogues {

// False when text holds anything but hex digits; out gets text.size() / 2 bytes.
bool parse_hex(std::string_view text, std::span<std::uint8_t> out);

std::optional<std::uint32_t> parse_hex32(std::string_view text);

// Lowercase hex, as DATs write it.
std::string hex_text(std::span<const std::uint8_t> bytes);
std::string hex32_text(std::uint32_t value);

} // namespace qvr::catalogues
