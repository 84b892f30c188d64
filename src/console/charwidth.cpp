#include "console/charwidth.hpp"

namespace qvr {

// Interim rule until the full table lands: printable ASCII and Latin-1.
bool is_single_cell(char32_t ch)
{
    return (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch <= 0xFF && ch != 0xAD);
}

} // namespace qvr
