// The test images themselves: their CRC-32 against the published check
// value, and forged boot code that really has each chip's CRC-32.
#include <gtest/gtest.h>

#include "support/image_builder.hpp"

namespace qvr::test {
namespace {

// Checks the helpers that make test images: the CRC-32 function first, then the forged boot code,
// then the byte orders. The forging test measures images with the same crc32_of that the first
// test checks, so look at a failure there first.
TEST(ImageBuilder, Crc32MatchesThePublishedCheckValue)
{
    const std::string text = "123456789";
    EXPECT_EQ(crc32_of({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

TEST(ImageBuilder, ForgedBootCodeHasTheChipsCrcAndKeepsThe6105Words)
{
    // Chip 0 gives the unforged image that the forged ones are compared with.
    ImageRecipe plain;
    plain.chip = 0;
    const Bytes unforged = build_big_endian(plain);
    for (std::uint16_t chip : {6101, 6102, 6103, 6105, 6106}) {
        SCOPED_TRACE(chip);
        ImageRecipe recipe;
        recipe.chip = chip;
        const Bytes image = build_big_endian(recipe);
        // The boot code runs from 0x40 up to 0x1000, which is 0xFC0 bytes.
        EXPECT_EQ(crc32_of(std::span(image).subspan(0x40, 0x1000 - 0x40)), boot_code_crc(chip));
        // Forging may not touch these 0x100 bytes, nor anything from 0x1000 on.
        EXPECT_TRUE(std::equal(image.begin() + 0x750, image.begin() + 0x850, unforged.begin() + 0x750));
        EXPECT_TRUE(std::equal(image.begin() + 0x1000, image.end(), unforged.begin() + 0x1000));
    }
}

TEST(ImageBuilder, ByteOrdersStartWithTheirMarkers)
{
    // All three are the word 80 37 12 40: swapped within each pair, or reversed as a whole.
    const std::array<std::pair<Order, std::array<std::uint8_t, 4>>, 3> cases{{
        {Order::big_endian, {0x80, 0x37, 0x12, 0x40}},
        {Order::byte_swapped, {0x37, 0x80, 0x40, 0x12}},
        {Order::little_endian, {0x40, 0x12, 0x37, 0x80}},
    }};
    for (const auto& [order, marker] : cases) {
        ImageRecipe recipe;
        recipe.order = order;
        recipe.size = 0x2000;
        const Bytes image = build_image(recipe);
        EXPECT_TRUE(std::equal(marker.begin(), marker.end(), image.begin()));
    }
}

} // namespace
} // namespace qvr::test
