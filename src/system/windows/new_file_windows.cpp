/*
 * Looks whether a name is free, and writes bytes to a file that must not exist yet, through Win32
 * calls on the path system_path gives. An empty string means the file was written and closed;
 * after an error the partial file is deleted.
 */
#include "system/new_file.hpp"

#include <algorithm>

#include <windows.h>

#include "system/error_words.hpp"
#include "system/windows/system_path.hpp"

namespace qvr::system {

bool name_is_free(std::string_view path)
{
    const std::wstring name = system_path(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data))
        return false;
    const DWORD error = GetLastError();
    // A missing parent folder counts as free too; another failure, such as denied access, does
    // not.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string write_new_file(std::string_view path, std::string_view bytes)
{
    const std::wstring name = system_path(path);
    // CREATE_NEW fails on any name that exists.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return system_error_words(GetLastError());
    std::string error;
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        // WriteFile counts in a DWORD, so 3 GiB goes in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
            error = system_error_words(GetLastError());
        done += wrote;
    }
    if (!CloseHandle(file) && error.empty())
        error = system_error_words(GetLastError());
    // Comes after CloseHandle: the file was opened with no sharing, so it can't be deleted while
    // open.
    if (!error.empty())
        DeleteFileW(name.c_str());
    return error;
}

} // namespace qvr::system
