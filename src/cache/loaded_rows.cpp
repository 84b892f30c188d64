#include "cache/loaded_rows.hpp"

#include "system/path_parts.hpp"

namespace qvr::cache {

namespace {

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

bool LoadedRows::add(const KeptRow& row)
{
    if (!complete_ || bytes_.size() + row.path.size() + row.value.size() > bound_) {
        complete_ = false;
        return false;
    }
    Placed placed{.path_at = bytes_.size(),
                  .path_size = row.path.size(),
                  .value_at = bytes_.size() + row.path.size(),
                  .value_size = row.value.size(),
                  .fields = row};
    bytes_.append(row.path);
    bytes_.append(row.value);
    placed_.push_back(placed);
    return true;
}

void LoadedRows::seal()
{
    const std::string_view bytes = bytes_;
    rows_.reserve(placed_.size());
    by_path_.reserve(placed_.size());
    for (const Placed& placed : placed_) {
        KeptRow row = placed.fields;
        row.path = bytes.substr(placed.path_at, placed.path_size);
        row.value = bytes.substr(placed.value_at, placed.value_size);
        // Roots that overlap read a row twice: the first stands.
        if (by_path_.emplace(row.path, rows_.size()).second)
            rows_.push_back(row);
    }
    placed_ = {};
}

bool LoadedRows::covers(std::string_view path) const
{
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
    const auto found = by_path_.find(path);
    return found == by_path_.end() ? nullptr : &rows_[found->second];
}

} // namespace qvr::cache
