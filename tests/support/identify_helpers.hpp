#pragma once
// Reading test bytes through the reader, seekable or as a stream.

#include <optional>
#include <string_view>

#include "images/identify.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {

inline images::FileReport identify_bytes(const Bytes& bytes, std::string_view name = "test.z64",
                                         system::MemorySource::Mode mode = system::MemorySource::Mode::seekable,
                                         std::size_t chunk = SIZE_MAX,
                                         const std::optional<images::DigestRequest>& digests = std::nullopt)
{
    images::WorkBuffer work;
    system::MemorySource source(bytes, mode, chunk);
    return images::identify_source(source, name, work, digests);
}

// The one image report of a file that must hold exactly one.
inline images::ImageReport only_image(const images::FileReport& report)
{
    if (report.outcome != images::FileOutcome::images || report.images.size() != 1)
        throw std::logic_error("expected one image, got: " + report.error);
    return report.images.front();
}

} // namespace qvr::test
