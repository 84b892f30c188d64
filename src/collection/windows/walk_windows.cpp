#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include <windows.h>

#include "collection/walk_platform.hpp"
#include "system/error_words.hpp"
#include "system/windows/system_path.hpp"

namespace qvr::walk_platform {

namespace {

// One call lists this much of a folder; the buffer is reused for the rest.
constexpr std::size_t listing_bytes = 64 * 1024;

// A handle closed on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opened for its attributes only: nothing is read, so a device given as a
// PATH is looked at, never opened for reading.
HANDLE open_for_attributes(const std::string& path, bool follow_link, DWORD access)
{
    const std::wstring name = system::system_path(path);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

FileId id_of(const BY_HANDLE_FILE_INFORMATION& info)
{
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Symbolic links and junctions name another place: passed over, so that a
// loop cannot trap the walk. Other reparse points (cloud placeholders,
// deduplicated files) are the files they seem; a tag the system does not
// give (0) is taken for a link, to be safe.
bool is_link(DWORD attributes, DWORD reparse_tag)
{
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return false;
    return reparse_tag == 0 || IsReparseTagNameSurrogate(reparse_tag);
}

EntryKind kind_of(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::folder : EntryKind::file;
}

// Appends the entries of one batch of FILE_ID_BOTH_DIR_INFO records.
void read_batch(const unsigned char* batch, FolderListing& listing)
{
    for (;;) {
        FILE_ID_BOTH_DIR_INFO record;
        std::memcpy(&record, batch, sizeof record);
        const auto* name = reinterpret_cast<const wchar_t*>(batch + offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
        const std::wstring_view wide(name, record.FileNameLength / sizeof(wchar_t));
        if (wide != L"." && wide != L"..") {
            // For a reparse point the EA size field holds its tag.
            const EntryKind kind =
                is_link(record.FileAttributes, record.EaSize) ? EntryKind::other : kind_of(record.FileAttributes);
            const FileId id{listing.id.device, static_cast<std::uint64_t>(record.FileId.QuadPart)};
            const auto size = kind == EntryKind::file ? static_cast<std::uint64_t>(record.EndOfFile.QuadPart) : 0;
            listing.entries.push_back({system::from_system(wide), kind, id, size});
        }
        if (record.NextEntryOffset == 0)
            return;
        batch += record.NextEntryOffset;
    }
}

void read_entries(HANDLE folder, FolderListing& listing)
{
    std::vector<std::uint64_t> buffer(listing_bytes / sizeof(std::uint64_t)); // aligned as the records need
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(folder, request, buffer.data(), static_cast<DWORD>(listing_bytes))) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES)
                listing.error = system::system_error_words(error);
            return;
        }
        read_batch(reinterpret_cast<const unsigned char*>(buffer.data()), listing);
        request = FileIdBothDirectoryInfo;
    }
}

} // namespace

PathInfo inspect_path(const std::string& path)
{
    PathInfo info;
    const Handle handle(open_for_attributes(path, true, FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION details{};
    if (!handle.valid() || !GetFileInformationByHandle(handle.get(), &details)) {
        info.error = system::system_error_words(GetLastError());
        return info;
    }
    info.id = id_of(details);
    if ((details.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        info.kind = EntryKind::folder;
    else if (GetFileType(handle.get()) == FILE_TYPE_DISK) {
        info.kind = EntryKind::file;
        info.size = (std::uint64_t{details.nFileSizeHigh} << 32) | details.nFileSizeLow;
    }
    return info;
}

FolderListing list_folder(const std::string& path, bool follow_link)
{
    FolderListing listing;
    const Handle folder(open_for_attributes(path, follow_link, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION details{};
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &details)) {
        listing.error = system::system_error_words(GetLastError());
        return listing;
    }
    // The handle is the reparse point itself when a link has taken the
    // folder's place since its parent was listed.
    if ((details.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !follow_link) {
        listing.error = "not a folder any more";
        return listing;
    }
    if ((details.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        listing.error = "not a directory";
        return listing;
    }
    listing.id = id_of(details);
    read_entries(folder.get(), listing);
    return listing;
}

} // namespace qvr::walk_platform
