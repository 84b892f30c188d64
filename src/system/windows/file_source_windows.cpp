// Windows files: CreateFileW by UTF-16 name, ReadFile at an offset for disk
// files, ReadFile in order for pipes, consoles and devices.
#include "system/file_source.hpp"

#include <algorithm>
#include <cerrno>
#include <string>

#include <windows.h>

#include "system/error_words.hpp"
#include "system/windows/system_path.hpp"

namespace qvr::system {

namespace {

// ReadFile takes a DWORD count: larger reads go in pieces.
constexpr std::size_t largest_read = std::size_t{1} << 30;

class FileSource : public Source {
public:
    FileSource(HANDLE handle, bool owned, std::optional<std::uint64_t> size, std::uint64_t base)
        : handle_(handle), owned_(owned), size_(size), base_(base)
    {
    }
    ~FileSource() override
    {
        if (owned_)
            CloseHandle(handle_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::optional<std::uint64_t> size() const override { return size_; }

private:
    std::size_t do_read_at(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const std::uint64_t at = base_ + offset + done;
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            const DWORD wanted = static_cast<DWORD>(std::min(out.size() - done, largest_read));
            DWORD got = 0;
            if (!ReadFile(handle_, out.data() + done, wanted, &got, &where)) {
                const DWORD error = GetLastError();
                if (error == ERROR_HANDLE_EOF)
                    break;
                throw ReadError(system_error_words(error));
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    std::size_t do_read(std::span<std::uint8_t> out) override
    {
        const DWORD wanted = static_cast<DWORD>(std::min(out.size(), largest_read));
        DWORD got = 0;
        if (!ReadFile(handle_, out.data(), wanted, &got, nullptr)) {
            const DWORD error = GetLastError();
            // A pipe whose writer has gone is a stream at its end.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return 0;
            throw ReadError(system_error_words(error));
        }
        return got;
    }

    HANDLE handle_;
    bool owned_;
    std::optional<std::uint64_t> size_;
    std::uint64_t base_; // where standard input stood when it was handed over
};

bool is_folder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens a file by its name; on failure, the handle is invalid and the
// error is said.
HANDLE open_named_file(std::string_view path, std::string& error)
{
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        error = "no such file or directory";
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring name = system_path(path);
    // Shared every way, so a file another program has open still reads.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder opens only with backup semantics; without them it is refused.
        error = code == ERROR_ACCESS_DENIED && is_folder(name) ? "is a directory" : system_error_words(code);
    }
    return handle;
}

OpenedSource opened_handle(HANDLE handle, bool owned, bool standard_input)
{
    std::optional<std::uint64_t> size;
    std::uint64_t base = 0;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        LARGE_INTEGER length{};
        LARGE_INTEGER at{};
        const LARGE_INTEGER zero{};
        // Standard input redirected from a file may stand past its start.
        const bool placed = !standard_input || SetFilePointerEx(handle, zero, &at, FILE_CURRENT);
        if (GetFileSizeEx(handle, &length) && placed && at.QuadPart <= length.QuadPart) {
            base = static_cast<std::uint64_t>(at.QuadPart);
            size = static_cast<std::uint64_t>(length.QuadPart) - base;
        }
    }
    return {std::make_unique<FileSource>(handle, owned, size, base), {}};
}

} // namespace

OpenedSource open_source(std::string_view path)
{
    if (path == "-") {
        HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return {nullptr, error_words(EBADF)};
        return opened_handle(handle, false, true);
    }
    std::string error;
    HANDLE handle = open_named_file(path, error);
    if (handle == INVALID_HANDLE_VALUE)
        return {nullptr, error};
    return opened_handle(handle, true, false);
}

OpenedSource open_regular_source(std::string_view path)
{
    // A file a walk found: "-" is a file of that name, and only a disk file
    // is read (a device put in its place since the walk is not).
    std::string error;
    HANDLE handle = open_named_file(path, error);
    if (handle == INVALID_HANDLE_VALUE)
        return {nullptr, error};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return {nullptr, "not a regular file any more"};
    }
    return opened_handle(handle, true, false);
}

bool names_existing_file(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    // The attributes, read without opening: a device or a pipe stays untouched.
    return GetFileAttributesW(system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace qvr::system
