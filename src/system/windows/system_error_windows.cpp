/*
 * Translates Win32 error codes into errno values, or into the system's own text. The two work as a
 * pair: errno_for answers 0 for a code it does not list, and system_error_words then turns to
 * system_message, which gives some text for any code.
 */
#include "system/windows/system_error.hpp"

#include <cerrno>

#include <windows.h>

#include "system/wide_text.hpp"

namespace qvr::system {

int errno_for(unsigned long win32_error)
{
    switch (win32_error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_READ_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_NOT_READY: return EIO;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return 0;
    }
}

std::string system_message(unsigned long win32_error)
{
    wchar_t buffer[512];
    // Marks such as %1 are left in place, as no arguments are passed for them. A failure returns
    // 0, which leaves wide empty and leads to the numbered fallback.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        win32_error, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::u16string wide(buffer, buffer + length);
    // System messages usually end in a full stop and a line break: "The pipe is being closed.\r\n"
    // loses its last three characters here, and its capital below.
    while (!wide.empty() &&
           (wide.back() == u'\r' || wide.back() == u'\n' || wide.back() == u'.' || wide.back() == u' '))
        wide.pop_back();
    if (wide.empty())
        return "system error " + std::to_string(win32_error);
    std::string text = utf16_to_utf8(wide);
    // text is not empty here. Only an ASCII capital changes, so the lead byte of a multi-byte
    // letter stays as it is.
    if (text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace qvr::system
