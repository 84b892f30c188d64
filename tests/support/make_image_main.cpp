// qvr_make_image: writes one test image file, for scripts that zip it with
// the real zip command.
//   qvr_make_image OUT ORDER CHIP SIZE PAIR SEED [TITLE]
//     ORDER  big-endian | byte-swapped | little-endian
//     CHIP   6101 | 6102 | 6103 | 6105 | 6106 | none
//     SIZE   bytes (decimal, or 0x hexadecimal)
//     PAIR   intact | CRC1,CRC2 in hexadecimal (a catalogue pair: known but modified)
// OUT must not exist yet: an existing file is never replaced.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/image_builder.hpp"

namespace {

int usage()
{
    std::fputs("usage: qvr_make_image OUT ORDER CHIP SIZE PAIR SEED [TITLE]\n", stderr);
    return 2;
}

bool parse_number(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return *text != '\0' && *end == '\0';
}

// One to eight hexadecimal digits and nothing else.
bool parse_hex32(std::string_view text, std::uint32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    return error == std::errc() && stop == end && text.size() <= 8;
}

// "CRC1,CRC2", both in hexadecimal.
bool parse_pair(std::string_view text, std::uint32_t& crc1, std::uint32_t& crc2)
{
    const std::size_t comma = text.find(',');
    return comma != std::string_view::npos && parse_hex32(text.substr(0, comma), crc1) &&
           parse_hex32(text.substr(comma + 1), crc2);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace qvr::test;
    if (argc < 7 || argc > 8)
        return usage();
    ImageRecipe recipe;
    const std::string order = argv[2];
    if (order == "big-endian")
        recipe.order = Order::big_endian;
    else if (order == "byte-swapped")
        recipe.order = Order::byte_swapped;
    else if (order == "little-endian")
        recipe.order = Order::little_endian;
    else
        return usage();

    const std::string chip = argv[3];
    unsigned long long number = 0;
    if (chip == "none")
        recipe.chip = 0;
    else if (parse_number(argv[3], number) && boot_code_crc(static_cast<std::uint16_t>(number)) != 0)
        recipe.chip = static_cast<std::uint16_t>(number);
    else
        return usage();

    if (!parse_number(argv[4], number) || number > (1ull << 30))
        return usage();
    recipe.size = number;

    const std::string pair = argv[5];
    if (pair != "intact") {
        std::uint32_t crc1 = 0;
        std::uint32_t crc2 = 0;
        if (!parse_pair(pair, crc1, crc2))
            return usage();
        recipe.header_crc = Pair{crc1, crc2};
    }
    if (!parse_number(argv[6], number))
        return usage();
    recipe.seed = static_cast<std::uint32_t>(number);
    if (argc == 8)
        recipe.title = argv[7];

    const Bytes image = build_image(recipe);
    std::FILE* out = std::fopen(argv[1], "wbx");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
