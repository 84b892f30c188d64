#pragma once
// The command line as Windows gives it, in UTF-16, turned into the UTF-8
// argv the rest of the program reads, so that every file name reaches it.

#include <span>
#include <string>
#include <vector>

namespace qvr {

class Utf8Arguments {
public:
    explicit Utf8Arguments(std::span<const std::u16string> wide);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int argc() const { return static_cast<int>(text_.size()); }
    // Each argument NUL-terminated, then a null pointer, as main's argv.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> text_;
    std::vector<char*> pointers_;
};

} // namespace qvr
