#include "app/utf8_arguments.hpp"

#include "system/wide_text.hpp"

namespace qvr {

Utf8Arguments::Utf8Arguments(std::span<const std::u16string> wide)
{
    text_.reserve(wide.size());
    for (const std::u16string& argument : wide)
        text_.push_back(system::utf16_to_utf8(argument));
    // Pointers taken once the strings have stopped moving.
    pointers_.reserve(text_.size() + 1);
    for (std::string& argument : text_)
        pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

} // namespace qvr
