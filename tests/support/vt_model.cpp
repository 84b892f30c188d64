/*
 * Replays a byte stream onto a grid of cells so that tests can read back what a terminal would
 * show. feed splits the stream into carriage returns, line feeds, escape sequences and characters,
 * passing them to line_feed, sequence and print, which share the cursor, the cells and the
 * pending-wrap flag. The first input it does not know stops the feed with error_ set, and what
 * came before stays applied.
 */
#include "support/vt_model.hpp"

#include <charconv>

#include "console/utf8.hpp"

namespace qvr::test {

bool VtModel::feed(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            col_ = 0;
            wrap_pending_ = false;
            ++i;
        } else if (b == '\n') {
            line_feed();
            wrap_pending_ = false;
            ++i;
        } else if (b == 0x1b) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
                error_ = "escape without [";
                return false;
            }
            std::size_t j = i + 2;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'))
                ++j;
            // No partial sequence is kept between calls, so one split across two feeds is an
            // error.
            if (j >= bytes.size()) {
                error_ = "unfinished sequence";
                return false;
            }
            if (!sequence(bytes.substr(i + 2, j - i - 2), bytes[j]))
                return false;
            i = j + 1;
        } else if (b < 0x20 || b == 0x7f) {
            error_ = "control byte " + std::to_string(b);
            return false;
        } else {
            print(utf8::next(bytes, i));
        }
    }
    return true;
}

void VtModel::print(char32_t ch)
{
    // The wrap is carried out only when a further character arrives. With 80 columns, the 80th
    // character leaves col_ at 79 and sets the flag; the 81st goes to column 0 of the next row. A
    // carriage return, line feed or accepted sequence in between cancels it.
    if (wrap_pending_) {
        col_ = 0;
        line_feed();
        wrap_pending_ = false;
    }
    cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = ch;
    if (col_ == cols_ - 1)
        wrap_pending_ = true;
    else
        ++col_;
}

void VtModel::line_feed()
{
    if (row_ < rows_ - 1) {
        ++row_;
        return;
    }
    // On the bottom row the cursor stays and the content moves up: the top row is lost and a blank
    // one joins at the end, which keeps the row count at rows_.
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(cols_), U' ');
}

namespace {

// A sequence's decimal parameter; 0, which no move accepts, when it is none.
int number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

} // namespace

bool VtModel::sequence(std::string_view params, char final)
{
    wrap_pending_ = false;
    if (final == 'H') {
        int row = 1, col = 1;
        if (!params.empty()) {
            const std::size_t semi = params.find(';');
            row = number(params.substr(0, semi));
            if (semi != std::string_view::npos)
                col = number(params.substr(semi + 1));
        }
        // Parameters count from 1 and the cursor from 0, so "3;5" gives row_ 2 and col_ 4. A move
        // outside the grid is refused, not clamped, which also keeps the later cell indexing in
        // range.
        if (row < 1 || col < 1 || row > rows_ || col > cols_) {
            error_ = "cursor move out of the window";
            return false;
        }
        row_ = row - 1;
        col_ = col - 1;
        return true;
    }
    if (final == 'J' && params == "2") {
        // Clearing leaves the cursor where it was.
        for (auto& r : cells_)
            r.assign(static_cast<std::size_t>(cols_), U' ');
        return true;
    }
    if (final == 'K' && params.empty()) {
        for (int c = col_; c < cols_; ++c)
            cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(c)] = U' ';
        return true;
    }
    error_ = std::string("unknown sequence ") + std::string(params) + final;
    return false;
}

std::string VtModel::row(int r) const
{
    const std::u32string& cells = cells_[static_cast<std::size_t>(r)];
    std::size_t end = cells.size();
    while (end > 0 && cells[end - 1] == U' ')
        --end;
    std::string out;
    for (std::size_t c = 0; c < end; ++c)
        utf8::append(out, cells[c]);
    return out;
}

} // namespace qvr::test
