/*
 * Walks the PATHs depth first with a stack of its own and lists their files in one flat buffer.
 * The Walker's constructor inspects every PATH before run walks the first, so a file named later
 * is already recognised by its id when a folder leads to it. Files and errors go into one result,
 * each error marked with the number of files listed before it. The observer is shown the growing
 * list between steps, and its first refusal ends every loop.
 */
#include "collection/walk.hpp"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include "collection/walk_platform.hpp"
#include "system/path_parts.hpp"

namespace qvr {

void PathList::push_back(std::string_view path, ListedFile listed)
{
    // The start is the buffer's length before the path goes in. Appending may move the buffer, so
    // views and pointers taken earlier do not outlast a push_back.
    starts_.push_back(bytes_.size());
    listed_.push_back(listed);
    bytes_.append(path);
    bytes_.push_back('\0');
}

std::string_view PathList::operator[](std::size_t index) const
{
    const std::size_t start = starts_[index];
    // "ab" and "c" are stored as ab, NUL, c, NUL with starts 0 and 3: the first ends at 3 - 1 = 2,
    // the last at 5 - 1 = 4. The index is not checked.
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : bytes_.size() - 1;
    return std::string_view(bytes_).substr(start, end - start);
}

namespace {

using namespace walk_platform;

constexpr std::string_view standard_input = "-";

std::string join_path(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    // No separator is added after an empty folder or one that ends in one, so "/" and "a" give
    // "/a".
    if (!path.empty() && system::path_separators().find(path.back()) == std::string_view::npos)
        path.push_back(system::native_separator());
    path += name;
    return path;
}

struct FileIdHash {
    std::size_t operator()(const FileId& id) const
    {
        // The shift keeps equal numbers from cancelling out: where the hash is the number itself,
        // inode 5 on device 5 gives 5 ^ 10 = 15, not 0.
        return std::hash<std::uint64_t>{}(id.inode) ^ (std::hash<std::uint64_t>{}(id.device) << 1);
    }
};

// One folder being walked: its entries sorted, and how far the walk got.
struct Frame {
    std::string path;
    std::vector<FolderEntry> entries;
    std::size_t next = 0;
};

class Walker {
public:
    Walker(std::span<const std::string> paths, const WalkObserver& observer) : observer_(observer)
    {
        // Files given as PATHs, so one met again under a folder (or given
        // twice) is listed once. Folders are remembered as they are walked.
        for (const std::string& path : paths) {
            if (path == standard_input) {
                // The blank entry keeps infos_ in step with paths, which run pairs by index.
                infos_.emplace_back(); // never looked at: a file may be called "-"
                continue;
            }
            infos_.push_back(inspect_path(path));
            if (infos_.back().error.empty() && infos_.back().kind != EntryKind::folder)
                given_files_.emplace_back(infos_.back().id, false);
        }
    }

    // Needs the same paths the constructor got, and moves the result out, so it can run only once.
    WalkResult run(std::span<const std::string> paths)
    {
        for (std::size_t i = 0; i < paths.size() && going(); ++i)
            walk_given(paths[i], infos_[i]);
        // Hands over the files listed since the last call; does nothing once the observer has
        // stopped the walk.
        going();
        return std::move(result_);
    }

private:
    void walk_given(const std::string& path, const PathInfo& info)
    {
        // Tested first because the info of "-" is a blank that says nothing about it.
        if (path == standard_input)
            add_standard_input();
        else if (!info.error.empty())
            add_error(path, info.error);
        else if (info.kind == EntryKind::folder)
            walk_folder(path);
        else if (info.kind == EntryKind::file)
            add_file(path, info.id, listed_regular(info.id, info.size, info.times));
        else
            add_file(path, info.id, {0, ReadAs::named});
    }

    // Standard input holds one file, however often it is named.
    void add_standard_input()
    {
        if (!standard_input_listed_)
            result_.files.push_back(standard_input, {0, ReadAs::named});
        standard_input_listed_ = true;
    }

    void walk_folder(const std::string& root)
    {
        std::vector<Frame> stack;
        enter(stack, root, true);
        while (!stack.empty() && !stopped_) {
            Frame& top = stack.back();
            if (top.next == top.entries.size()) {
                stack.pop_back();
                continue;
            }
            // `next` moves on before a subfolder is entered, so the walk resumes at the following
            // entry once that frame is popped: a, b/c, d for a folder b between files a and d.
            const FolderEntry& entry = top.entries[top.next++];
            std::string path = join_path(top.path, entry.name);
            if (entry.kind == EntryKind::file)
                add_file(path, entry.id, listed_regular(entry.id, entry.size, entry.times));
            else if (entry.kind == EntryKind::folder)
                enter(stack, std::move(path), false); // may move `top`
        }
    }

    // Pushes a frame only for a folder not walked before. Links are followed for the PATH itself,
    // not for folders found below it.
    void enter(std::vector<Frame>& stack, std::string path, bool follow_link)
    {
        if (!going())
            return;
        FolderListing listing = list_folder(path, follow_link);
        if (!listing.error.empty()) {
            add_error(path, listing.error);
            // Whatever was read before a failure is still walked.
            if (listing.entries.empty())
                return;
        }
        // The id comes with the listing, so a folder reached again is read again but its entries
        // are walked once, which also ends any loop of folders.
        if (!walked_folders_.insert(listing.id).second)
            return;
        // Strings compare by unsigned byte, whatever the locale: "B" comes before "a".
        std::sort(listing.entries.begin(), listing.entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        stack.push_back({std::move(path), std::move(listing.entries)});
    }

    static ListedFile listed_regular(const FileId& id, std::uint64_t size, const FileTimes& times)
    {
        // Without known times the file is not stamped, and scan_file then gives the cache no stamp
        // to compare.
        return {.size = size,
                .read_as = ReadAs::regular,
                .stamped = times.known,
                .device = id.device,
                .inode = id.inode,
                .modified = times.modified,
                .changed = times.changed};
    }

    void add_file(const std::string& path, const FileId& id, ListedFile facts)
    {
        // A file given twice has two entries here, both marked at its first listing, so the second
        // is dropped. A file met only under folders matches none and is listed under each name it
        // has.
        for (auto& [given_id, listed] : given_files_) {
            if (given_id == id) {
                if (listed)
                    return;
                listed = true;
            }
        }
        result_.files.push_back(path, facts);
    }

    void add_error(const std::string& path, const std::string& message)
    {
        result_.errors.push_back({path, message, result_.files.size()});
    }

    // Tells the observer what is listed; false once it stopped the walk.
    bool going()
    {
        // Not asked again after it returned false; without an observer the walk runs to its end.
        if (!stopped_ && observer_)
            stopped_ = !observer_(result_.files);
        return !stopped_;
    }

    // Refers to the caller's object, which must outlive the Walker; walk_paths uses its Walker
    // within a single expression.
    const WalkObserver& observer_;
    bool stopped_ = false;
    std::vector<PathInfo> infos_;
    std::vector<std::pair<FileId, bool>> given_files_; // and whether listed yet
    std::unordered_set<FileId, FileIdHash> walked_folders_;
    bool standard_input_listed_ = false;
    WalkResult result_;
};

} // namespace

WalkResult walk_paths(std::span<const std::string> paths, const WalkObserver& observer)
{
    return Walker(paths, observer).run(paths);
}

} // namespace qvr
