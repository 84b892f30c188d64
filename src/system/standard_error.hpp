#pragma once
// Standard error as the progress line needs it; one implementation per
// platform (posix/standard_error_posix.cpp).

#include <cstddef>
#include <string_view>

namespace qvr::system {

// Whether standard error is a terminal: only then is progress drawn.
bool standard_error_is_terminal();

// The width of standard error's terminal in columns, 0 when not known.
std::size_t standard_error_columns();

// Writes all of the bytes, or as many as standard error takes; a failed
// write of a progress line is no reason to stop a scan.
void write_standard_error(std::string_view bytes) noexcept;

} // namespace qvr::system
