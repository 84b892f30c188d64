// The digest pass holds no image whole: the peak of the process's resident
// memory, reset before, stays far below the size of the image digested.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "images/identify.hpp"
#include "support/identify_helpers.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

constexpr std::uint64_t image_size = std::uint64_t{128} << 20;
constexpr std::uint64_t allowed_growth = std::uint64_t{24} << 20;

// Linux lets a process reset its peak resident size (VmHWM) by writing 5
// to clear_refs; elsewhere the test has nothing to measure with.
bool reset_peak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

std::uint64_t peak_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// A byte-swapped image far larger than the reader's buffers, made as it is
// read: its first megabyte a built image, the rest a pattern.
class GeneratedImage : public system::Source {
public:
    GeneratedImage()
    {
        ImageRecipe recipe;
        recipe.order = Order::byte_swapped;
        head_ = build_image(recipe);
        Xorshift32 random(11);
        for (auto& byte : pattern_)
            byte = static_cast<std::uint8_t>(random.next());
    }
    std::optional<std::uint64_t> size() const override { return image_size; }

private:
    std::size_t do_read_at(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), image_size - offset));
        for (std::size_t i = 0; i < count;) {
            const std::uint64_t at = offset + i;
            const bool in_head = at < head_.size();
            const std::span<const std::uint8_t> from =
                in_head ? std::span<const std::uint8_t>(head_).subspan(static_cast<std::size_t>(at))
                        : std::span<const std::uint8_t>(pattern_).subspan(at % pattern_.size());
            const std::size_t step = std::min(from.size(), count - i);
            std::memcpy(out.data() + i, from.data(), step);
            i += step;
        }
        return count;
    }
    std::size_t do_read(std::span<std::uint8_t>) override { throw system::ReadError("not a stream"); }

    Bytes head_;
    std::array<std::uint8_t, 65536> pattern_{};
};

TEST(DigestMemory, ImagesFarLargerThanTheBuffersAreDigestedInThem)
{
    if (!reset_peak())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    images::WorkBuffer work;
    GeneratedImage bare;
    ImageRecipe recipe;
    recipe.order = Order::byte_swapped;
    const Bytes compressed = deflate_with_zeros(build_image(recipe), image_size - checked_end);
    const Bytes zip = build_zip(
        {{.name = "big.v64", .data = {}, .compressed = compressed, .declared_size = image_size, .declared_crc = 0}});
    system::MemorySource zipped(zip);
    ASSERT_TRUE(reset_peak());
    const std::uint64_t before = peak_bytes();

    const auto bare_report = images::identify_source(bare, "big.v64", work, images::DigestRequest{});
    const auto zip_report = images::identify_source(zipped, "big.zip", work, images::DigestRequest{});
    const std::uint64_t growth = peak_bytes() - before;

    const auto image = only_image(bare_report);
    ASSERT_TRUE(image.digests);
    EXPECT_EQ(image.digests->big_endian.size, image_size);
    // The archive's CRC-32 was left 0 on purpose: the whole member was read
    // to find that it is not.
    ASSERT_EQ(zip_report.images.size(), 1u);
    EXPECT_EQ(zip_report.images[0].fault, images::ImageFault::crc_mismatch);
    EXPECT_EQ(zip_report.bytes_inflated, image_size);
    EXPECT_LT(growth, allowed_growth);
}

} // namespace
} // namespace qvr::test
