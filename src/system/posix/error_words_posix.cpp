/*
 * Passes POSIX codes, already errno values, to the shared table.
 */
#include "system/error_words.hpp"

namespace qvr::system {

std::string system_error_words(unsigned long code) { return error_words(static_cast<int>(code)); }

} // namespace qvr::system
