#include "console/plain_row.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvr {

void blank_run(char32_t* cells, std::size_t count)
{
    std::memcpy(cells, blank_cells.data(), std::min<std::size_t>(count, screen_cols) * sizeof(char32_t));
}

PlainRow read_plain_row_portable(const char32_t* cells)
{
    PlainRow row;
    char32_t high = 0;
    for (int c = 0; c < screen_cols; ++c) {
        high |= cells[c];
        row.bytes[c] = static_cast<char>(cells[c]);
        if (cells[c] == U' ')
            row.blanks |= CellMask{1} << c;
    }
    row.plain = high < 0x80;
    return row;
}

std::size_t copy_plain_text_portable(const char* bytes, std::size_t count, char32_t* cells, bool& changed)
{
    char32_t differ = 0;
    std::size_t n = 0;
    for (; n < count && static_cast<unsigned char>(bytes[n]) < 0x80; ++n) {
        const char32_t ch = static_cast<unsigned char>(bytes[n]);
        differ |= cells[n] ^ ch;
        cells[n] = ch;
    }
    changed = changed || differ != 0;
    return n;
}

#if defined(__SSE2__)
static_assert(screen_cols % 16 == 0);

std::size_t copy_plain_text(const char* bytes, std::size_t count, char32_t* cells, bool& changed)
{
    // Eight bytes at a time, widened to eight cells and compared with what
    // they held; the texts are short, so the rest goes one by one.
    const __m128i zero = _mm_setzero_si128();
    __m128i differ = zero;
    std::size_t n = 0;
    for (; n + 8 <= count; n += 8) {
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + n));
        if ((_mm_movemask_epi8(eight) & 0xFF) != 0)
            break;
        const __m128i halves = _mm_unpacklo_epi8(eight, zero);
        const __m128i low = _mm_unpacklo_epi16(halves, zero);
        const __m128i high = _mm_unpackhi_epi16(halves, zero);
        auto* at = reinterpret_cast<__m128i*>(cells + n);
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(at), low));
        differ = _mm_or_si128(differ, _mm_xor_si128(_mm_loadu_si128(at + 1), high));
        _mm_storeu_si128(at, low);
        _mm_storeu_si128(at + 1, high);
    }
    changed = changed || _mm_movemask_epi8(_mm_cmpeq_epi8(differ, zero)) != 0xFFFF;
    return n + copy_plain_text_portable(bytes + n, count - n, cells + n, changed);
}

PlainRow read_plain_row(const char32_t* cells)
{
    // Sixteen cells at a time, narrowed with saturation: a cell of 0x80 or
    // more becomes a byte of 0x80 or more, so the bytes' top bits tell
    // whether the row is plain, and no wider cell can pass for a blank.
    PlainRow row;
    int high = 0;
    const __m128i blank = _mm_set1_epi8(' ');
    for (int c = 0; c < screen_cols; c += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(cells + c);
        const __m128i low_half = _mm_packs_epi32(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
        const __m128i high_half = _mm_packs_epi32(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3));
        const __m128i bytes = _mm_packus_epi16(low_half, high_half);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.bytes + c), bytes);
        high |= _mm_movemask_epi8(bytes);
        const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)));
        row.blanks |= CellMask{blanks} << c;
    }
    row.plain = high == 0;
    return row;
}
#else
PlainRow read_plain_row(const char32_t* cells) { return read_plain_row_portable(cells); }

std::size_t copy_plain_text(const char* bytes, std::size_t count, char32_t* cells, bool& changed)
{
    return copy_plain_text_portable(bytes, count, cells, changed);
}
#endif

} // namespace qvr
