#include "catalogues/dat_readers.hpp"

#include <algorithm>
#include <cstring>
#include <thread>

#include "catalogues/dat_error.hpp"

namespace qvr::catalogues {

namespace {

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text's first character, past a byte-order mark and blanks,
// opens an XML document. The buffer keeps every byte for the reader.
bool starts_as_xml(std::span<const std::uint8_t> head)
{
    std::size_t at = 0;
    if (head.size() >= 3 && std::memcmp(head.data(), "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    // UTF-16 marks: only XML is written so.
    if (head.size() >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
        return true;
    while (at < head.size() && is_blank(head[at]))
        ++at;
    return at < head.size() && head[at] == '<';
}

} // namespace

ReadOptions every_core()
{
    ReadOptions options;
    options.threads = std::max(1U, std::thread::hardware_concurrency());
    return options;
}

Catalogue read_dat(ByteInput& input, const ReadOptions& options)
{
    // Enough to see past a byte-order mark and the blank lines before the
    // first character in any real file; the readers start from the same
    // bytes.
    constexpr std::size_t head_bytes = 4096;
    InputBuffer buffer(input);
    while (buffer.window().size() < head_bytes && buffer.read_more()) {
    }
    const std::span<const std::uint8_t> head = buffer.window();
    if (starts_as_xml(head.first(std::min(head.size(), head_bytes))))
        return read_xml_dat(buffer, options);
    return read_text_dat(buffer);
}

} // namespace qvr::catalogues
