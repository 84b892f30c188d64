#pragma once
// A small terminal that understands exactly the sequences the painter may
// send, with the deferred wrap of real terminals. Anything else is reported
// as an error, so a painter that strays is caught.

#include <string>
#include <string_view>
#include <vector>

namespace qvr::test {

class VtModel {
public:
    VtModel(int cols, int rows)
        : cols_(cols), rows_(rows),
          cells_(static_cast<std::size_t>(rows), std::u32string(static_cast<std::size_t>(cols), U' '))
    {
    }

    // Feeds bytes; returns false (with error()) on anything unknown.
    bool feed(std::string_view bytes);

    std::string row(int r) const; // UTF-8, trailing blanks removed
    int col() const { return col_; }
    int row_index() const { return row_; }
    bool wrap_pending() const { return wrap_pending_; }
    const std::string& error() const { return error_; }

private:
    void print(char32_t ch);
    void line_feed();
    bool sequence(std::string_view params, char final);

    int cols_;
    int rows_;
    std::vector<std::u32string> cells_;
    int col_ = 0;
    int row_ = 0;
    bool wrap_pending_ = false;
    std::string error_;
};

} // namespace qvr::test
