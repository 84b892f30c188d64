#pragma once
// One image's report prepared for output: the values both the text and the
// JSON write, worded once, so the two cannot disagree. Strings read from
// the file stay raw here; each output escapes them for its own medium.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "images/report.hpp"
#include "images/verdict.hpp"
#include "system/exit_status.hpp"

namespace qvr {

using CrcTexts = std::array<std::string, 2>;

struct ImageFacts {
    std::optional<std::string_view> byte_order;
    // The first four bytes named no order, and the boot code told it.
    bool order_by_boot_code = false;
    std::optional<CrcTexts> header_crc; // eight uppercase hexadecimal digits each
    std::optional<std::string> cic;     // "6102"
    std::optional<CrcTexts> computed_crc;
    images::Judgement judgement;
    system::ExitStatus status = system::ExitStatus::ok;
};

ImageFacts prepare_image(const images::ImageReport& image);

// The status an image earns: ok for an intact image of a release, failed
// for one that cannot be read, not_all_found for the rest.
system::ExitStatus image_status(const images::ImageReport& image, const images::Judgement& judgement);

// The status a whole file earns: failed when it holds no readable image.
system::ExitStatus file_status(const images::FileReport& report);

// "8 Mbit", "8.03 Mbit": megabits of 2^20 bits, as the cards count them.
std::string mbit_text(std::uint64_t bytes);

} // namespace qvr
