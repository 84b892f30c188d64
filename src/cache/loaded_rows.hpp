#pragma once
// The store's rows at and under the paths a scan was given, read at once
// before its lookups begin, so that each lookup is a hash lookup with no
// lock and no query. Once sealed it is only read: any number of threads
// may look up at once.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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

    // Copies a row in; false once the bound is reached, when the row is
    // left out and the rows are no longer complete.
    bool add(const KeptRow& row);
    // Makes the index; no row is added after.
    void seal();

    // Whether the path is one of the roots or under one.
    bool covers(std::string_view path) const;
    // The row of a covered path; null when it has none here.
    const KeptRow* find(std::string_view path) const;
    // Whether every row under the roots is here, so that a covered path
    // without one has none in the store either.
    bool complete() const { return complete_; }

private:
    // Copies bytes into the blocks, where they stay put as more are added.
    std::string_view keep(std::string_view bytes);

    std::vector<std::string> roots_;    // those that are no prefix of their own
    std::vector<std::string> prefixes_; // a root's path and its separator
    // Views of the two, so that a lookup costs the same for one root or many.
    std::unordered_set<std::string_view> root_set_;
    std::unordered_set<std::string_view> prefix_set_;
    std::vector<Range> ranges_;
    // Every row's path and value, in blocks that never move; rows kept
    // where they stay put too, and an open-addressed index of them by path
    // made when sealed: no allocation per row.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_next_ = nullptr;
    std::size_t block_left_ = 0;
    std::size_t bytes_kept_ = 0;
    std::deque<KeptRow> rows_;
    std::vector<const KeptRow*> slots_;
    std::size_t bound_;
    bool complete_ = true;
};

} // namespace qvr::cache
