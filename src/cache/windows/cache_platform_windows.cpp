/*
 * Answers the cache's questions about files and folders with Win32 calls: a file's stamp, the
 * cache folder's place, absolute paths, and the current time. Paths come in as UTF-8 and are
 * widened just before each system call. Calls that create or rename return an empty string on
 * success and the error's words otherwise. File times and the clock go through one conversion, so
 * the two can be compared.
 */
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <windows.h>

#include "cache/cache_platform.hpp"
#include "cache/file_stamp.hpp"
#include "system/error_words.hpp"
#include "system/wide_text.hpp"
#include "system/windows/system_path.hpp"

namespace qvr::cache {

namespace {

// FILETIME counts 100 ns from 1601; the stamps count ns from 1970.
constexpr std::int64_t epoch_difference = 116444736000000000;

// The epoch is taken off before scaling: a FILETIME of 116444736000000010 is 10 ticks past 1970,
// so 1000 ns.
std::int64_t nanoseconds(std::int64_t filetime) { return (filetime - epoch_difference) * 100; }

std::string parent_of(const std::string& folder)
{
    // Either slash is accepted as the separator, and the last one of either kind is where the name
    // is cut.
    const auto slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string{} : folder.substr(0, slash);
}

// Owns one file handle and closes it on every way out of the scope, early returns included.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE rather than null, and there is
        // then nothing to close.
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // Not copyable: two owners would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

std::optional<FileStamp> stamp_of(const std::string& path)
{
    // Attributes only: the file's data is never opened, and every other
    // program's sharing is left as it is.
    const Handle file(CreateFileW(system::system_path(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too, so getting a handle does not yet
    // mean the path is a file; the attributes decide that below.
    if (file.get() == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    // Two queries are needed: the first gives the volume, index and size but has no change time,
    // which comes only with FILE_BASIC_INFO.
    if (!GetFileInformationByHandle(file.get(), &info) ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    // Directories are turned away here, and so are devices and pipes, which can be opened by name
    // but are not of type disk.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file.get()) != FILE_TYPE_DISK)
        return std::nullopt;
    // The index and the size each arrive as two 32-bit halves. The high half is widened before the
    // shift, or its bits would be lost: high 1 and low 2 make 4294967298.
    return FileStamp{.device = info.dwVolumeSerialNumber,
                     .inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                     .size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                     .modified = nanoseconds(times.LastWriteTime.QuadPart),
                     .changed = nanoseconds(times.ChangeTime.QuadPart)};
}

std::optional<std::string> default_cache_folder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); // NOLINT(concurrency-mt-unsafe): read before any thread starts
    if (local == nullptr || local[0] == L'\0')
        return std::nullopt;
    return system::from_system(local) + "\\qvrinfo";
}

// GetFullPathNameW knows the working folder itself.
std::string working_folder() { return {}; }

std::string absolute_path(std::string_view path, const std::string& /*working*/)
{
    const std::u16string given16 = system::utf8_to_utf16(path);
    // wchar_t is 16 bits wide here, so the UTF-16 units copy over one for one.
    const std::wstring given(given16.begin(), given16.end());
    // Asked with no buffer, the call returns the room needed with the terminating null; on success
    // it returns the length without it. For a result of "C:\a" that is 5, then 4.
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::string(path);
    std::vector<wchar_t> full(needed);
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    // A length of needed or more means the result no longer fits, as when the working folder
    // changed between the two calls. The path is then kept as given.
    if (length == 0 || length >= needed)
        return std::string(path);
    return system::from_system(std::wstring_view(full.data(), length));
}

std::string path_in(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

std::string make_cache_folder(const std::string& folder)
{
    // The parent goes first, because CreateDirectoryW makes a single level and fails if the one
    // above is missing.
    for (const std::string& step : {parent_of(folder), folder}) {
        if (step.empty() || CreateDirectoryW(system::system_path(step).c_str(), nullptr))
            continue;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return system::system_error_words(error);
    }
    // ERROR_ALREADY_EXISTS also comes back for a plain file of that name, so the attributes settle
    // whether it is a folder.
    const DWORD attributes = GetFileAttributesW(system::system_path(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return system::system_error_words(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return system::error_words(ENOTDIR);
    return {};
}

bool exists(const std::string& path)
{
    return GetFileAttributesW(system::system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string rename_aside(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING: a name that is taken stays as it is.
    if (!MoveFileExW(system::system_path(from).c_str(), system::system_path(to).c_str(), 0))
        return system::system_error_words(GetLastError());
    return {};
}

void remove_file(const std::string& path) { DeleteFileW(system::system_path(path).c_str()); }

std::int64_t wall_clock_ns()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // The two halves are joined into one 64-bit tick count before the epoch is taken off.
    return nanoseconds(static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime));
}

} // namespace qvr::cache
