#pragma once
// Turning the first bytes of an image into its report.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "images/image_order.hpp"
#include "images/report.hpp"

namespace qvr::images {

// head: the image's first min(size, checked_end) bytes as read; its header
// and boot code are turned to big-endian in place, the rest left as stored. archive_name: the archive's file name to
// hold against the release's zipname, empty outside an archive. Sets the fields, the verdict, the release facts and,
// for a short or misfitting image, the fault.
void describe_image(ImageReport& report, std::span<std::uint8_t> head, ImageOrder order, std::uint64_t size,
                    std::string_view archive_name);

// The catalogue's facts about an image whose own facts are set: its
// release, a size that differs from the release's, and a renamed archive.
// Kept apart so that facts kept from an earlier run meet today's catalogue
// and today's file name.
void match_release(ImageReport& report, std::string_view archive_name);

// The order, the size and a length that does not fit the order, and no
// more: for a report that was asked for without the image's facts.
void describe_order(ImageReport& report, ImageOrder order, std::uint64_t size);

} // namespace qvr::images
