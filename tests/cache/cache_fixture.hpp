#pragma once
// A cache folder in a fresh tree, a clock the test sets, and the lines the
// store says, for the store's tests on every platform.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cache/fact_store.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {

inline constexpr std::int64_t ns_per_second = 1'000'000'000;
inline constexpr std::int64_t ns_per_day = 86'400 * ns_per_second;

class CacheFixture : public ::testing::Test {
protected:
    // A store on the fixture's folder, clock and notices.
    cache::StoreSettings settings(std::size_t batch = 512) const
    {
        return {.folder = folder(),
                .notice = [this](std::string_view line) { notices_.emplace_back(line); },
                .clock = [this] { return now_; },
                .batch = batch};
    }
    std::string folder() const { return tree_.path("cache"); }
    std::string store_file() const { return tree_.path("cache/files.sqlite"); }

    // A stamp whose times are well before the clock's start.
    static cache::FileStamp stamp(std::uint64_t inode)
    {
        return {.device = 7,
                .inode = inode,
                .size = 4096,
                .modified = start - 60 * ns_per_second,
                .changed = start - 50 * ns_per_second};
    }
    cache::StoreEntry entry(const std::string& path, std::uint64_t inode, bool verified = false) const
    {
        return {
            .path = path, .stamp = stamp(inode), .read_at = now_, .verified = verified, .value = "facts of " + path};
    }
    // Entries a1 .. aN, kept and written.
    void fill(std::size_t count)
    {
        cache::FactStore store(settings());
        for (std::size_t i = 0; i < count; ++i)
            store.keep(entry("/c/a" + std::to_string(i), i));
    }

    TempTree tree_;
    mutable std::vector<std::string> notices_;
    static constexpr std::int64_t start = 20'000 * ns_per_day; // a day in 2024
    std::int64_t now_ = start;
};

} // namespace qvr::test
