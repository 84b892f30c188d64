#pragma once
// The store's rows at and under the paths a scan was given, read at once
// while its lookups begin, so that each lookup is a hash lookup with no
// query and no lock. One thread reads the rows in, each range in the order
// of its paths; any number of threads look up meanwhile, and a lookup of a
// path the reading has not reached yet waits for it.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cache/kept_row.hpp"

namespace qvr::cache {

// What the rows read at once may hold, their paths and values together;
// rows past it are left to the store's query.
inline constexpr std::size_t loaded_bytes_bound = std::size_t{64} << 20;

class LoadedRows {
public:
    // roots: absolute paths, each a file or a folder whose files' paths
    // begin with it and a separator (the walk's own join).
    explicit LoadedRows(const std::vector<std::string>& roots, std::size_t bound = loaded_bytes_bound);

    // Paths from low up to, not including, high, in byte order: each root
    // itself and everything under it.
    struct Range {
        std::string low;
        std::string high;
    };
    const std::vector<Range>& ranges() const { return ranges_; }

    // The reading, on one thread: each range in turn, by its index, whose
    // rows come in the order of their paths. add() copies a row in; false
    // once the bound is reached, when the row is left out and the rows are
    // not complete.
    void begin_range(std::size_t range);
    bool add(const KeptRow& row);
    // No row is added after; the lookups waiting are answered.
    void seal();

    // Whether the path is one of the roots or under one.
    bool covers(std::string_view path) const;

    // A covered path's row, once the reading has passed where it would be:
    // the row, or whether the path certainly has none in the store.
    struct Answer {
        const KeptRow* row = nullptr;
        bool none = false; // no row here, and none in the store either
    };
    Answer find(std::string_view path) const;

private:
    // An open-addressed index of rows by path. A larger one replaces it as
    // rows are added; the replaced ones stay, for the lookups still in them.
    struct Index {
        explicit Index(std::size_t size);
        std::unique_ptr<std::atomic<const KeptRow*>[]> slots;
        std::size_t mask;
    };

    // Copies bytes into the blocks, where they stay put as more are added.
    std::string_view keep(std::string_view bytes);
    static void insert(const Index& index, const KeptRow& row);
    static const KeptRow* lookup(const Index& index, std::string_view path);
    // Whether the reading is past where the path's row would be.
    bool passed(std::string_view path) const;
    // The answer once the reading is past the path or ended; none yet.
    std::optional<Answer> answer_now(std::string_view path) const;
    // Wakes the lookups that wait, if any.
    void wake();

    std::vector<std::string> roots_;    // those that are no prefix of their own
    std::vector<std::string> prefixes_; // a root's path and its separator
    // Views of the two, so that a lookup costs the same for one root or many.
    std::unordered_set<std::string_view> root_set_;
    std::unordered_set<std::string_view> prefix_set_;
    std::vector<Range> ranges_;

    // The reading's own: every row's path and value in blocks that never
    // move, and the rows in chunks that never move; no allocation per row.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_next_ = nullptr;
    std::size_t block_left_ = 0;
    std::vector<std::unique_ptr<KeptRow[]>> chunks_;
    std::size_t added_ = 0;
    std::size_t bytes_kept_ = 0; // the rows' bytes and what holding them costs
    std::size_t bound_;
    std::vector<std::unique_ptr<Index>> indexes_; // the last is the current one

    // Shared: each row is written and indexed before it is shown as the
    // last, and a lookup relies only on what these show.
    std::atomic<const Index*> index_{nullptr};
    std::atomic<const KeptRow*> last_row_{nullptr}; // of the range being read
    std::atomic<std::size_t> ranges_done_{0};
    bool complete_ = true; // every row under the roots is here; read once sealed
    std::atomic<bool> sealed_{false};

    // Only for the lookups that wait for the reading, woken each thousand
    // rows or so, at each range and at the seal.
    mutable std::mutex mutex_;
    mutable std::condition_variable more_;
    mutable std::atomic<unsigned> waiting_{0};
};

} // namespace qvr::cache
