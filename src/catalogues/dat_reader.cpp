#include "catalogues/dat_readers.hpp"

#include <cstring>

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

// Hands the first chunk back to a reader before the rest of the input.
class Replayed : public ByteInput {
public:
    Replayed(std::span<const std::uint8_t> head, ByteInput& rest) : head_(head), rest_(rest) {}
    std::size_t read(std::span<std::uint8_t> out) override
    {
        const std::size_t got = head_.read(out);
        return got != 0 ? got : rest_.read(out);
    }

private:
    MemoryInput head_;
    ByteInput& rest_;
};

} // namespace

Catalogue read_dat(ByteInput& input)
{
    // Enough to see past a byte-order mark and the blank lines before the
    // first character in any real file.
    std::vector<std::uint8_t> head(4096);
    std::size_t length = 0;
    while (length < head.size()) {
        const std::size_t got = input.read(std::span(head).subspan(length));
        if (got == 0)
            break;
        length += got;
    }
    head.resize(length);
    Replayed whole(head, input);
    InputBuffer buffer(whole);
    if (starts_as_xml(head))
        return read_xml_dat(buffer);
    return read_text_dat(buffer);
}

} // namespace qvr::catalogues
