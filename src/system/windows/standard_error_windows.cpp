/*
 * Asks the console about standard error, and writes to it whether it is a console, a file or a
 * pipe. Failures are not reported: the width comes back as 0, and the rest of the text is dropped.
 */
#include <algorithm>

#include <windows.h>

#include "system/standard_error.hpp"

namespace qvr::system {

bool standard_error_is_terminal()
{
    // GetConsoleMode, not GetFileType: NUL is a character device too.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::size_t standard_error_columns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    // Both edges are inclusive: Left 0 and Right 79 make 80 columns. The window is measured, not
    // the buffer, which may be wider.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

void write_standard_error(std::string_view bytes) noexcept
{
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), wanted, &written, nullptr) || written == 0)
            return;
        bytes.remove_prefix(written);
    }
}

} // namespace qvr::system
