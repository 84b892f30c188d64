#pragma once
// A screen whose every cell is known when the program is built, such as the
// main menu: written once, at compile time, with the same write() and
// endline() the console offers, so that showing it again is a copy of the
// rows that changed since rather than a write of each of its texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen.hpp"

namespace qvr {

class FixedScreen {
public:
    using Row = std::array<char32_t, screen_cols>;

    constexpr FixedScreen()
    {
        for (Row& row : cells_)
            row.fill(U' ');
    }

    // As the console's: plain ASCII text on one row, then a line end. The
    // screen stays within its rows (no scrolling) and its transcript
    // within its room; anything else fails to compile.
    constexpr void write(std::string_view text)
    {
        for (char ch : text) {
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F || col_ == screen_cols)
                throw "a fixed screen holds printable ASCII within its row";
            cells_[row_][col_++] = static_cast<char32_t>(ch);
        }
        used_[row_] = static_cast<std::uint8_t>(col_ > used_[row_] ? col_ : used_[row_]);
        if (!text.empty())
            rows_used_ = row_ + 1;
        add_transcript(text);
    }
    constexpr void endline()
    {
        if (row_ + 1 == screen_rows)
            throw "a fixed screen does not scroll";
        ++row_;
        col_ = 0;
        add_transcript("\n");
    }

    constexpr void writeline(std::string_view text)
    {
        write(text);
        endline();
    }

    const Row& cells(int row) const { return cells_[row]; }
    // Every cell of a row from this column on is blank.
    const std::array<std::uint8_t, screen_rows>& used() const { return used_; }
    // Rows from this one on are blank.
    int rows_used() const { return rows_used_; }
    int col() const { return col_; }
    int row() const { return row_; }
    // What the plain transcript shows after the form feed of its clear.
    std::string_view transcript() const { return {transcript_.data(), transcript_size_}; }

private:
    constexpr void add_transcript(std::string_view text)
    {
        if (text.size() > transcript_.size() - transcript_size_)
            throw "a fixed screen's transcript outgrew its room";
        for (char ch : text)
            transcript_[transcript_size_++] = ch;
    }

    std::array<Row, screen_rows> cells_{};
    std::array<std::uint8_t, screen_rows> used_{};
    int col_ = 0;
    int row_ = 0;
    int rows_used_ = 0;
    std::array<char, 2048> transcript_{};
    std::size_t transcript_size_ = 0;
};

} // namespace qvr
