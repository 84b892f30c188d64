#include "cache/loaded_rows.hpp"

#include <algorithm>
#include <functional>

#include "system/path_parts.hpp"

namespace qvr::cache {

namespace {

// The arena's blocks: a few hundred rows each.
constexpr std::size_t block_size = std::size_t{256} << 10;

// Up to this many PATHs, a path is compared with each.
constexpr std::size_t few_roots = 8;

bool ends_with_separator(std::string_view path)
{
    return !path.empty() && system::path_separators().find(path.back()) != std::string_view::npos;
}

// The first path in byte order past every path that begins with prefix.
// A prefix here ends with a separator, which is never the byte 0xFF.
std::string past(std::string prefix)
{
    prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
    return prefix;
}

} // namespace

LoadedRows::LoadedRows(const std::vector<std::string>& roots, std::size_t bound) : bound_(bound)
{
    for (const std::string& root : roots) {
        if (root.empty())
            continue;
        std::string prefix = root;
        if (!ends_with_separator(prefix))
            prefix.push_back(system::native_separator());
        if (prefix != root) {
            roots_.push_back(root);
            // The root itself is the only path from it up to its first extension.
            ranges_.push_back({root, root + '\0'});
        }
        ranges_.push_back({prefix, past(prefix)});
        prefixes_.push_back(std::move(prefix));
    }
    // Made once the vectors no longer grow, so that the views stay put.
    root_set_.insert(roots_.begin(), roots_.end());
    prefix_set_.insert(prefixes_.begin(), prefixes_.end());
}

std::string_view LoadedRows::keep(std::string_view bytes)
{
    if (bytes.size() > block_left_) {
        const std::size_t size = std::max(bytes.size(), block_size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        block_next_ = blocks_.back().get();
        block_left_ = size;
    }
    char* const at = block_next_;
    std::copy(bytes.begin(), bytes.end(), at);
    block_next_ += bytes.size();
    block_left_ -= bytes.size();
    return {at, bytes.size()};
}

bool LoadedRows::add(const KeptRow& row)
{
    if (!complete_ || bytes_kept_ + row.path.size() + row.value.size() > bound_) {
        complete_ = false;
        return false;
    }
    KeptRow kept = row;
    kept.path = keep(row.path);
    kept.value = keep(row.value);
    bytes_kept_ += row.path.size() + row.value.size();
    rows_.push_back(kept);
    return true;
}

void LoadedRows::seal()
{
    // Twice as many slots as rows, a power of two: short runs to probe.
    std::size_t slots = 16;
    while (slots < 2 * rows_.size())
        slots *= 2;
    slots_.assign(slots, nullptr);
    for (const KeptRow& row : rows_) {
        std::size_t at = std::hash<std::string_view>{}(row.path) & (slots - 1);
        while (slots_[at] != nullptr && slots_[at]->path != row.path)
            at = (at + 1) & (slots - 1);
        // Roots that overlap read a row twice: the first stands.
        if (slots_[at] == nullptr)
            slots_[at] = &row;
    }
}

bool LoadedRows::covers(std::string_view path) const
{
    // A scan names a few PATHs: comparing with each costs less than
    // hashing each of the path's folders.
    if (prefixes_.size() <= few_roots) {
        const auto under = [path](const std::string& prefix) { return path.starts_with(prefix); };
        return std::ranges::find(roots_, path) != roots_.end() || std::ranges::any_of(prefixes_, under);
    }
    if (root_set_.contains(path))
        return true;
    const std::string_view separators = system::path_separators();
    for (std::size_t at = path.find_first_of(separators); at != std::string_view::npos;
         at = path.find_first_of(separators, at + 1))
        if (prefix_set_.contains(path.substr(0, at + 1)))
            return true;
    return false;
}

const KeptRow* LoadedRows::find(std::string_view path) const
{
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(path)&mask; slots_[at] != nullptr; at = (at + 1) & mask)
        if (slots_[at]->path == path)
            return slots_[at];
    return nullptr;
}

} // namespace qvr::cache
