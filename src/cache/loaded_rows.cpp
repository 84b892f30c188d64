#include "cache/loaded_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "system/path_parts.hpp"

namespace qvr::cache {

namespace {

// The arena's blocks: a few hundred rows each, and below the size the
// allocator maps on its own, which would take the memory map's lock.
constexpr std::size_t block_size = std::size_t{64} << 10;

// Up to this many PATHs, a path is compared with each.
constexpr std::size_t few_roots = 8;

// Rows kept together, in chunks that never move.
constexpr std::size_t rows_per_chunk = 1024;

// Rows read between two wakings of the lookups that wait: seldom enough
// that the reading is not slowed by them.
constexpr std::size_t rows_per_wake = 1024;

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

LoadedRows::Index::Index(std::size_t size)
    : slots(std::make_unique<std::atomic<const KeptRow*>[]>(size)), mask(size - 1)
{
}

void LoadedRows::insert(const Index& index, const KeptRow& row)
{
    std::size_t at = std::hash<std::string_view>{}(row.path) & index.mask;
    for (const KeptRow* other = index.slots[at].load(std::memory_order_relaxed); other != nullptr;
         other = index.slots[at].load(std::memory_order_relaxed)) {
        if (other->path == row.path) // roots that overlap read a row twice: the first stands
            return;
        at = (at + 1) & index.mask;
    }
    index.slots[at].store(&row, std::memory_order_release);
}

const KeptRow* LoadedRows::lookup(const Index& index, std::string_view path)
{
    for (std::size_t at = std::hash<std::string_view>{}(path)&index.mask;; at = (at + 1) & index.mask) {
        const KeptRow* row = index.slots[at].load(std::memory_order_acquire);
        if (row == nullptr || row->path == path)
            return row;
    }
}

void LoadedRows::begin_range(std::size_t range)
{
    last_row_.store(nullptr, std::memory_order_seq_cst);
    // The ranges before it are read whole.
    ranges_done_.store(range, std::memory_order_seq_cst);
    wake();
}

bool LoadedRows::add(const KeptRow& row)
{
    // What a row costs to hold counts too, its index slots with it: a file
    // may hold many tiny rows.
    const std::size_t cost = row.path.size() + row.value.size() + sizeof(KeptRow) + 4 * sizeof(std::uintptr_t);
    if (bytes_kept_ + cost > bound_) {
        complete_ = false;
        return false;
    }
    bytes_kept_ += cost;
    if (added_ % rows_per_chunk == 0)
        chunks_.push_back(std::make_unique<KeptRow[]>(rows_per_chunk));
    KeptRow& kept = chunks_.back()[added_ % rows_per_chunk];
    kept = row;
    kept.path = keep(row.path);
    kept.value = keep(row.value);
    // Twice as many slots as rows, a power of two: short runs to probe.
    if (indexes_.empty() || 2 * (added_ + 1) > indexes_.back()->mask + 1) {
        auto larger = std::make_unique<Index>(indexes_.empty() ? 1024 : 2 * (indexes_.back()->mask + 1));
        for (const std::unique_ptr<KeptRow[]>& chunk : chunks_)
            for (std::size_t i = 0; i < rows_per_chunk && &chunk[i] != &kept; ++i)
                insert(*larger, chunk[i]);
        indexes_.push_back(std::move(larger));
        index_.store(indexes_.back().get(), std::memory_order_seq_cst);
    }
    insert(*indexes_.back(), kept);
    last_row_.store(&kept, std::memory_order_seq_cst);
    if (++added_ % rows_per_wake == 0)
        wake();
    return true;
}

void LoadedRows::seal()
{
    sealed_.store(true, std::memory_order_seq_cst);
    wake();
}

void LoadedRows::wake()
{
    // A lookup counts itself as waiting, with the lock held, before it
    // looks at the progress: either it sees the progress just made, or it
    // is counted here and woken. Waiting costs no spinning core, which the
    // walk and the reading need.
    if (waiting_.load(std::memory_order_seq_cst) == 0)
        return;
    {
        const std::lock_guard lock(mutex_);
    }
    more_.notify_all();
}

bool LoadedRows::passed(std::string_view path) const
{
    // The rows of a range come in the order of their paths: a range read
    // to its end, or the range being read past the path, has its row.
    const std::size_t done = ranges_done_.load(std::memory_order_seq_cst);
    const KeptRow* last = last_row_.load(std::memory_order_seq_cst);
    for (std::size_t r = 0; r < ranges_.size() && r <= done; ++r) {
        const Range& range = ranges_[r];
        if (path < range.low || path >= range.high)
            continue;
        if (r < done || (last != nullptr && last->path >= path))
            return true;
    }
    return false;
}

std::optional<LoadedRows::Answer> LoadedRows::answer_now(std::string_view path) const
{
    // Each load is after the one that showed the progress it relies on.
    const bool sealed = sealed_.load(std::memory_order_seq_cst);
    const Index* index = index_.load(std::memory_order_seq_cst);
    if (index != nullptr)
        if (const KeptRow* row = lookup(*index, path))
            return Answer{row, false};
    if (sealed) // the index loaded after the seal holds every row
        return Answer{nullptr, complete_};
    if (!passed(path))
        return std::nullopt;
    // The row, if there is one, was added before the progress that shows
    // the reading past it: it is in the index as it is now, which is
    // looked in again. Rows before a cut at the bound are all here.
    const Index* now = index_.load(std::memory_order_seq_cst);
    const KeptRow* row = now != nullptr ? lookup(*now, path) : nullptr;
    return Answer{row, row == nullptr};
}

LoadedRows::Answer LoadedRows::find(std::string_view path) const
{
    if (auto answer = answer_now(path))
        return *answer;
    // Until the reading has gone past the path, or ended.
    std::unique_lock lock(mutex_);
    waiting_.fetch_add(1, std::memory_order_seq_cst);
    std::optional<Answer> answer;
    more_.wait(lock, [&] { return (answer = answer_now(path)).has_value(); });
    waiting_.fetch_sub(1, std::memory_order_seq_cst);
    return *answer;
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

} // namespace qvr::cache
