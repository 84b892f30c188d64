// The walk with folders listed ahead on other threads: the same result as
// the walk on one thread whatever order the listings end in, faults met on
// a thread reported where the one-thread walk meets them, and the listing
// ahead bounded. The folders are listed through a script over the real
// file system that slows, fails or throws for chosen paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "collection/walk_ahead.hpp"
#include "collection/walk_platform.hpp"
#include "support/platform.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

using walk_platform::FolderListing;

// Threads of this process, where the system lists them (Linux's /proc);
// -1 elsewhere.
int thread_count()
{
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return -1;
    int count = 0;
    for (; tasks != std::filesystem::directory_iterator(); tasks.increment(error))
        ++count;
    return count;
}

// What a script does for one path, on the listing of it counted by `call`
// (1 for the first; 0 for every one).
struct Action {
    enum Kind { slow, until_another_thread, fail, fail_midway, throw_bad_alloc, then_replace_by_link } kind;
    int call = 0;
    std::string detail = {}; // the error's words; for then_replace_by_link, the child replaced
};

// Lists folders as the platform does, but for the paths given an action;
// records which threads listed. Safe to call on several threads at once.
class ListingScript {
public:
    void on(const std::string& path, Action action) { actions_[path].push_back(std::move(action)); }

    FolderListing operator()(const std::string& path, bool follow_link)
    {
        int call = 0;
        const int threads_now = thread_count();
        {
            const std::lock_guard lock(mutex_);
            most_threads_ = std::max(most_threads_, threads_now);
            call = ++calls_[path];
            if (threads_.insert(std::this_thread::get_id()).second)
                another_thread_.notify_all();
        }
        const auto found = actions_.find(path);
        if (found == actions_.end())
            return walk_platform::list_folder(path, follow_link);
        FolderListing listing;
        bool listed = false;
        for (const Action& action : found->second) {
            if (action.call != 0 && action.call != call)
                continue;
            switch (action.kind) {
            case Action::slow: std::this_thread::sleep_for(std::chrono::milliseconds(30)); break;
            case Action::until_another_thread: {
                std::unique_lock lock(mutex_);
                another_thread_.wait_for(lock, std::chrono::seconds(10), [&] { return threads_.size() > 1; });
                break;
            }
            case Action::fail: return {.id = {}, .entries = {}, .error = action.detail};
            case Action::fail_midway:
                listing = walk_platform::list_folder(path, follow_link);
                listed = true;
                // The first entry by name, so that every walk reads the same one.
                std::sort(listing.entries.begin(), listing.entries.end(),
                          [](const auto& a, const auto& b) { return a.name < b.name; });
                listing.entries.resize(std::min<std::size_t>(listing.entries.size(), 1));
                listing.error = action.detail;
                break;
            case Action::throw_bad_alloc: throw std::bad_alloc();
            case Action::then_replace_by_link: {
                listing = walk_platform::list_folder(path, follow_link);
                listed = true;
                // Moved within the folder just listed, so no listing shows it.
                const std::filesystem::path child = file_path(path) / action.detail;
                const std::filesystem::path moved = file_path(path) / (action.detail + ".moved");
                std::filesystem::rename(child, moved);
                std::filesystem::create_directory_symlink(moved, child);
                break;
            }
            }
        }
        return listed ? listing : walk_platform::list_folder(path, follow_link);
    }

    std::set<std::thread::id> threads() const
    {
        const std::lock_guard lock(mutex_);
        return threads_;
    }
    // The most threads the process had at a listing; -1 where not known.
    int most_threads() const
    {
        const std::lock_guard lock(mutex_);
        return most_threads_;
    }

private:
    std::map<std::string, std::vector<Action>> actions_; // set before the walk
    mutable std::mutex mutex_;
    std::condition_variable another_thread_;
    std::map<std::string, int> calls_;
    std::set<std::thread::id> threads_;
    int most_threads_ = -1;
};

WalkResult walk_with(const std::vector<std::string>& paths, unsigned jobs, ListingScript& script)
{
    const walk_ahead::ListFolder list = [&script](const std::string& path, bool follow) {
        return script(path, follow);
    };
    return walk_paths_with(paths, jobs, list);
}

void expect_same_walk(const WalkResult& one_job, const WalkResult& many, unsigned jobs)
{
    ASSERT_EQ(many.files.size(), one_job.files.size()) << jobs << " jobs";
    for (std::size_t i = 0; i < one_job.files.size(); ++i) {
        const ListedFile& a = one_job.files.listed(i);
        const ListedFile& b = many.files.listed(i);
        EXPECT_EQ(many.files[i], one_job.files[i]) << jobs << " jobs, file " << i;
        EXPECT_TRUE(a.size == b.size && a.read_as == b.read_as && a.stamped == b.stamped && a.device == b.device &&
                    a.inode == b.inode && a.modified == b.modified && a.changed == b.changed)
            << jobs << " jobs, " << one_job.files[i];
    }
    ASSERT_EQ(many.errors.size(), one_job.errors.size()) << jobs << " jobs";
    for (std::size_t i = 0; i < one_job.errors.size(); ++i) {
        EXPECT_EQ(many.errors[i].path, one_job.errors[i].path) << jobs << " jobs";
        EXPECT_EQ(many.errors[i].message, one_job.errors[i].message) << jobs << " jobs";
        EXPECT_EQ(many.errors[i].files_before, one_job.errors[i].files_before) << jobs << " jobs";
    }
}

std::string numbered(std::string_view stem, int number)
{
    std::string name(stem);
    name += std::to_string(number);
    return name;
}

// Folders `width` wide and `depth` deep below `under`, a file in each.
void make_bushy(const TempTree& tree, const std::string& under, int width, int depth)
{
    const std::string prefix = under.empty() ? "" : under + "/";
    tree.file(prefix + "f");
    if (depth == 0)
        return;
    for (int i = 0; i < width; ++i) {
        const std::string child = prefix + numbered("d", i);
        tree.folder(child);
        make_bushy(tree, child, width, depth - 1);
    }
}

void folder_with_a_file(const TempTree& tree, const std::string& folder)
{
    tree.folder(folder);
    tree.file(folder + "/f");
}

class WalkAhead : public ::testing::Test {
protected:
    // Nested folders, empty ones, one with files only, and folders a walk
    // reaches twice through PATHs given inside others.
    void make_collection()
    {
        tree_.folder("c");
        make_bushy(tree_, "c", 3, 3);
        tree_.folder("c/empty");
        tree_.folder("c/empty/also-empty");
        tree_.folder("c/flat");
        for (int i = 0; i < 20; ++i)
            tree_.file(numbered("c/flat/g", i));
    }
    std::vector<std::string> collection_paths() const
    {
        // A file inside a folder walked after it, a folder walked twice.
        return {tree_.path("c/d1/d2/f"), tree_.path("c/d2"), tree_.path("c"), tree_.path("c/d0/f")};
    }

    TempTree tree_;
};

TEST_F(WalkAhead, ListsWhatOneJobListsWhateverOrderTheListingsEndIn)
{
    make_collection();
    if (missing_feature(Feature::symbolic_links).empty()) {
        tree_.symlink("..", "c/d1/loop");
        tree_.symlink("../d0", "c/d1/d1/to-d0");
    }
    ListingScript script;
    // Listings that end late, so those after them end first.
    for (const char* slow : {"c/d0", "c/d1/d0", "c/d2/d2", "c/empty"})
        script.on(tree_.path(slow), {Action::slow});
    const WalkResult one_job = walk_with(collection_paths(), 1, script);
    ASSERT_EQ(one_job.files.size(), 60U); // 1 + 3 + 9 + 27 under c, and c/flat's 20
    EXPECT_TRUE(one_job.errors.empty());
    for (const unsigned jobs : {2U, 3U, 8U, 64U})
        expect_same_walk(one_job, walk_with(collection_paths(), jobs, script), jobs);
}

// Each fault is met by a thread listing ahead while the walk waits on a
// slow folder just before it.
TEST_F(WalkAhead, AListingThatFailsOnAThreadIsReportedWhereOneJobReportsIt)
{
    struct Case {
        const char* name;
        Action fault;
        const char* faulty;  // the folder the fault is met in
        const char* message; // reported for `faulty`, or for its child replaced
        std::size_t files_before;
        std::size_t files;
    };
    // Walk order under c: d0/... (13 files), d1/d0/... (4), d1/d1, d1/d2,
    // d1/f, d2/... (13), f: d1 and d1/d0 are met after 13 files.
    const Case cases[] = {
        {"unreadable", {Action::fail, 0, "permission denied"}, "c/d1", "permission denied", 13, 27},
        // Walked as far as read: its first entry, d0.
        {"fails midway", {Action::fail_midway, 0, "input/output error"}, "c/d1", "input/output error", 13, 31},
        {"replaced by a link", {Action::then_replace_by_link, 0, "d0"}, "c/d1", "not a folder any more", 13, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault.kind == Action::then_replace_by_link && !missing_feature(Feature::symbolic_links).empty())
            continue;
        for (const unsigned jobs : {1U, 8U}) {
            TempTree tree;
            tree.folder("c");
            make_bushy(tree, "c", 3, 3);
            ListingScript script;
            script.on(tree.path("c/d0/d2"), {Action::slow});
            script.on(tree.path(c.faulty), c.fault);
            const WalkResult result = walk_with({tree.path("c")}, jobs, script);
            EXPECT_EQ(result.files.size(), c.files) << jobs << " jobs";
            ASSERT_EQ(result.errors.size(), 1U) << jobs << " jobs";
            const std::string expected_path =
                c.fault.kind == Action::then_replace_by_link ? tree.path("c/d1/d0") : tree.path(c.faulty);
            EXPECT_EQ(result.errors[0].path, expected_path) << jobs << " jobs";
            EXPECT_EQ(result.errors[0].message, c.message) << jobs << " jobs";
            EXPECT_EQ(result.errors[0].files_before, c.files_before) << jobs << " jobs";
        }
    }
}

TEST_F(WalkAhead, WhatAListingThreadThrowsReachesTheCaller)
{
    make_collection();
    ListingScript script;
    script.on(tree_.path("c/d0"), {Action::slow});
    script.on(tree_.path("c/d1/d1"), {Action::throw_bad_alloc});
    for (const unsigned jobs : {1U, 8U})
        EXPECT_THROW(walk_with(collection_paths(), jobs, script), std::bad_alloc) << jobs << " jobs";
}

// A folder reached a second time is passed over: what a thread found below
// it, listing ahead, is not the walk's, whatever it was.
TEST_F(WalkAhead, FaultsBelowAFolderPassedOverAreNotReported)
{
    for (const Action::Kind kind : {Action::fail, Action::throw_bad_alloc}) {
        TempTree tree;
        tree.folder("0slow");
        tree.folder("a");
        tree.folder("a/sub");
        tree.file("a/sub/f");
        ListingScript script;
        // While the walk waits on it, the threads list a, met again, and below.
        script.on(tree.path("0slow"), {Action::slow});
        script.on(tree.path("a/sub"), {kind, 2, "input/output error"});
        const std::vector<std::string> paths{tree.path("a"), tree.root()};
        WalkResult result;
        ASSERT_NO_THROW(result = walk_with(paths, 8, script));
        ASSERT_EQ(result.files.size(), 1U);
        EXPECT_EQ(result.files[0], tree.path("a/sub/f"));
        EXPECT_TRUE(result.errors.empty()) << result.errors[0].path << ": " << result.errors[0].message;
    }
}

// While the walk waits on a folder, "a1", that a thread is listing, the
// other threads list ahead as far as they may: so far and no further,
// whatever the tree's shape.
TEST_F(WalkAhead, HoldsABoundedNumberOfListingsTheWalkHasNotTaken)
{
    const auto side_by_side = [](const TempTree& tree) {
        for (int i = 0; i < 300; ++i)
            folder_with_a_file(tree, numbered("d", 1000 + i));
        return std::set<std::string>{};
    };
    // Each slow d0 holds up the listing of its subfolders, not of its
    // siblings, which the listing of its subfolders then puts further
    // behind: listings held beyond the reach ahead.
    const auto deep_with_siblings = [](const TempTree& tree) {
        std::set<std::string> slow;
        std::string chain = "b";
        tree.folder(chain);
        for (int level = 0; level < 6; ++level) {
            for (int i = 1; i < 15; ++i)
                folder_with_a_file(tree, chain + numbered("/d", i));
            chain += "/d0";
            tree.folder(chain);
            slow.insert(tree.path(chain));
        }
        return slow;
    };
    constexpr unsigned jobs = 8;
    constexpr std::size_t no_limit = 1'000'000;
    const walk_ahead::AheadLimits few{.listings = 4, .bytes = no_limit, .reach = 2};
    const walk_ahead::AheadLimits one_byte{.listings = no_limit, .bytes = 1, .reach = no_limit};
    // The root and a0, listed by the walk, and the listings held ahead: for
    // a byte's worth, those begun before the first is made, one a thread.
    const int few_held = 2 + static_cast<int>(few.listings * jobs);
    const int one_each = 2 + static_cast<int>(jobs - 1);
    struct Case {
        const char* name;
        std::function<std::set<std::string>(const TempTree&)> make; // the folders slow to list
        walk_ahead::AheadLimits limits;
        int bound;
        std::size_t files;
    };
    const Case cases[] = {
        {"side by side", side_by_side, few, few_held, 300},
        {"deep with siblings", deep_with_siblings, few, few_held, 84},
        {"side by side, a byte's worth", side_by_side, one_byte, one_each, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.folder("a0");
        tree.folder("a1");
        const std::set<std::string> slow = c.make(tree);
        std::mutex mutex;
        std::condition_variable changed;
        int calls = 0;
        std::thread::id walk_thread;
        bool a1_begun = false;
        bool released = false;
        const walk_ahead::ListFolder list = [&](const std::string& path, bool follow) {
            std::unique_lock lock(mutex);
            if (++calls == 1)
                walk_thread = std::this_thread::get_id(); // the root is the walk's
            changed.notify_all();
            // The walk lists a0 until a thread has begun a1, so that it
            // then waits for a1 rather than listing it.
            if (path == tree.path("a0") && std::this_thread::get_id() == walk_thread)
                changed.wait_for(lock, std::chrono::seconds(10), [&] { return a1_begun; });
            if (path == tree.path("a1")) {
                a1_begun = true;
                changed.notify_all();
                changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
            }
            lock.unlock();
            if (slow.contains(path))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return walk_platform::list_folder(path, follow);
        };
        WalkResult result;
        std::thread walk(
            [&] { result = walk_paths_with(std::vector<std::string>{tree.root()}, jobs, list, {}, c.limits); });
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return calls > c.bound; });
            EXPECT_LE(calls, c.bound) << "listings made ahead of a walk that is not moving";
            released = true;
            changed.notify_all();
        }
        walk.join();
        EXPECT_EQ(result.files.size(), c.files);
    }
}

// Threads cost more than they bring where every listing is one the walk
// needs at once.
TEST_F(WalkAhead, StartsNoThreadWhereThereIsNothingToListAhead)
{
    struct Case {
        const char* name;
        unsigned jobs;
        std::function<void(const TempTree&)> make;
    };
    const Case cases[] = {
        {"one job", 1, [](const TempTree& tree) { make_bushy(tree, "", 3, 3); }},
        {"a folder of files", 8,
         [](const TempTree& tree) {
             for (int i = 0; i < 10; ++i)
                 tree.file(numbered("f", i));
         }},
        {"a chain of folders", 8,
         [](const TempTree& tree) {
             std::string path = "d";
             for (int i = 0; i < 10; ++i, path += "/d") {
                 tree.folder(path);
                 tree.file(path + "/f");
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        c.make(tree);
        ListingScript script;
        const int before = thread_count();
        EXPECT_FALSE(walk_with({tree.root()}, c.jobs, script).files.empty());
        EXPECT_EQ(script.threads(), std::set<std::thread::id>{std::this_thread::get_id()});
        // A thread an earlier case joined may still be counted before, never after.
        EXPECT_LE(script.most_threads(), before) << "threads started that listed nothing";
    }
}

TEST_F(WalkAhead, ListsOnOtherThreadsWhenTheWalkWaits)
{
    make_bushy(tree_, "", 4, 2);
    ListingScript script;
    script.on(tree_.path("d0"), {Action::until_another_thread});
    const WalkResult result = walk_with({tree_.root()}, 4, script);
    EXPECT_EQ(result.files.size(), 21U);
    EXPECT_GT(script.threads().size(), 1U);
}

TEST_F(WalkAhead, NoListingThreadOutlivesTheWalkEvenWhenItThrows)
{
    const int before = thread_count();
    if (before < 0)
        GTEST_SKIP() << "this system does not list a process's threads";
    make_collection();
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "a walk that throws" : "a walk");
        ListingScript script;
        script.on(tree_.path("c/d0"), {Action::until_another_thread});
        if (throws)
            script.on(tree_.path("c/d1/d1"), {Action::throw_bad_alloc});
        try {
            EXPECT_EQ(walk_with(collection_paths(), 8, script).files.size(), 60U);
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(throws);
        }
        EXPECT_GT(script.threads().size(), 1U);
        // A joined thread may be listed a moment longer; one left running stays.
        int after = thread_count();
        for (int wait = 0; wait < 100 && after != before; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            after = thread_count();
        }
        EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace qvr::test
