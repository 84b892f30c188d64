#pragma once
// One image's report prepared for output: the values both the text and the
// JSON write, worded once, so the two cannot disagree. Strings read from
// the file stay raw here; each output escapes them for its own medium.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "images/report.hpp"
#include "system/exit_status.hpp"

namespace qvr {

enum class Verdict {
    intact,    // computed checksums equal the header's
    modified,  // they differ: modified or damaged
    unchecked, // cannot be checked; reason says why
    unread,    // the image could not be read (a damaged or encrypted member)
};

using CrcTexts = std::array<std::string, 2>;

struct ImageFacts {
    std::optional<std::string_view> byte_order;
    std::optional<CrcTexts> header_crc; // eight uppercase hexadecimal digits each
    std::optional<std::string> cic;     // "6102"
    std::optional<CrcTexts> computed_crc;
    Verdict verdict = Verdict::unread;
    std::string reason; // for unchecked
    system::ExitStatus status = system::ExitStatus::ok;
};

ImageFacts prepare_image(const images::ImageReport& image);

// The status a whole file earns: failed when it holds no readable image.
system::ExitStatus file_status(const images::FileReport& report);

// Eight uppercase hexadecimal digits, leading zeros included.
std::string hex8(std::uint32_t value);

// "8 Mbit", "8.03 Mbit": megabits of 2^20 bits, as the cards count them.
std::string mbit_text(std::uint64_t bytes);

} // namespace qvr
