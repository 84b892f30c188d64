// The cache's store against what only whole processes show: two writers
// at once, a writer killed in the middle of a write, and a disk that is
// full while it writes (a file-size limit, with SIGXFSZ ignored so the
// write fails instead of ending the process). Each time the cache is
// whole afterwards and the entries it holds are right.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cache/cache_fixture.hpp"
#include "cache/cache_platform.hpp"

namespace {

using qvr::cache::FactStore;

using StoreProcesses = qvr::test::CacheFixture;

// SQLite's own check of every page and index.
std::string integrity(const std::string& file)
{
    // Opened without SQLITE_OPEN_CREATE, so a missing cache file gives "cannot open". With that
    // flag SQLite would make an empty database, and the check would call it "ok".
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails, and it has to be closed too.
        // Closing a null handle does nothing.
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    // A whole database gives the single row "ok". Faults come as rows of their own and are run
    // together here, and a check that fails to start leaves the text empty, so neither equals
    // "ok".
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "null";
            // Anything but zero would stop SQLite from handing over further rows.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// Runs body in a child process; its exit status, or -1 when a signal ended it.
template <typename Body> pid_t start_child(Body body)
{
    // The child carries a copy of the test's memory, so what it changes there never reaches the
    // parent. It leaves by _exit, which skips the exit handlers and the stdio buffers copied from
    // the parent.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return pid;
}

int wait_status(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string value_of(const std::string& path, std::size_t length)
{
    // The value names its own path and has a fixed length, so a value cut short or stored under
    // another path compares unequal. For "/c/k5" and 300 it is 14 characters of text and 286 dots.
    std::string value = "facts of " + path;
    value.resize(length, '.');
    return value;
}

TEST_F(StoreProcesses, TwoWritersAtOnceLoseNothing)
{
    // The store is made and closed again before the fork: both writers find it there, and no open
    // SQLite connection is carried into a child, which SQLite forbids.
    fill(1);
    constexpr int each = 2000;
    const auto writer = [this](const char* prefix) {
        // The prefix is captured by value, since the outer lambda has returned by the time the
        // child runs this one.
        return [this, prefix] {
            std::vector<std::string> lines;
            auto mine = settings(50);
            // Lines put into notices_ would stay in the child's copy of the fixture. They are
            // gathered here instead and reach the parent as the exit status.
            mine.notice = [&](std::string_view line) { lines.emplace_back(line); };
            {
                // The inner scope destroys the store before the lines are counted, so a complaint
                // made while it closes counts as well.
                FactStore store(mine);
                for (int i = 0; i < each; ++i)
                    store.keep(entry(std::string("/c/") + prefix + std::to_string(i), i));
            }
            return lines.empty() ? 0 : 1;
        };
    };
    const pid_t one = start_child(writer("one"));
    // Started before the first is waited for, so that the two overlap.
    const pid_t two = start_child(writer("two"));
    EXPECT_EQ(wait_status(one), 0);
    EXPECT_EQ(wait_status(two), 0);
    EXPECT_EQ(integrity(store_file()), "ok");
    FactStore store(settings());
    // The inode passed to stamp is the number the writer gave entry, so the stamps match. All 4000
    // entries are asked for.
    for (int i = 0; i < each; ++i) {
        EXPECT_TRUE(store.find("/c/one" + std::to_string(i), stamp(i), false)) << i;
        EXPECT_TRUE(store.find("/c/two" + std::to_string(i), stamp(i), false)) << i;
    }
}

TEST_F(StoreProcesses, AWriterKilledMidWriteLeavesTheCacheWhole)
{
    fill(1);
    const pid_t child = start_child([this] {
        FactStore store(settings(200));
        for (std::size_t i = 0;; ++i) {
            // The number wraps at 100'000, the range searched below. An entry written twice gets
            // the same value again, so the check holds however far the child came.
            const std::string path = "/c/k" + std::to_string(i % 100'000);
            auto kept = entry(path, i % 100'000);
            kept.value = value_of(path, 300);
            store.keep(kept);
        }
        // Never reached, but it gives the lambda the int result that start_child passes to _exit.
        return 0;
    });
    // Until the first batches are in the journal, then at once.
    struct stat journal {};
    // SQLite's write-ahead log lies beside the database with "-wal" added to its name. A batch of
    // 200 carries 60,000 bytes of values, so a log of 400'000 bytes has gone past the first one.
    // The wait gives up after 2000 tries of a millisecond or more.
    for (int tries = 0;
         tries < 2000 && (::stat((store_file() + "-wal").c_str(), &journal) != 0 || journal.st_size < 400'000); ++tries)
        ::usleep(1000);
    ::kill(child, SIGKILL);
    EXPECT_EQ(wait_status(child), -1);

    EXPECT_EQ(integrity(store_file()), "ok");
    FactStore store(settings());
    std::size_t found = 0;
    for (std::size_t i = 0; i < 100'000; ++i) {
        const std::string path = "/c/k" + std::to_string(i);
        // An entry may be missing, since the batch under way at the kill is lost. One that is
        // found must be exact.
        if (const auto value = store.find(path, stamp(i), false)) {
            ASSERT_EQ(*value, value_of(path, 300)) << path;
            ++found;
        }
    }
    EXPECT_GT(found, 0U) << "the batches written before the kill are there";
    EXPECT_TRUE(notices_.empty());
}

TEST_F(StoreProcesses, AFullDiskStopsTheWritesAndLeavesTheCacheWhole)
{
    fill(100);
    // The limit below is counted from this size, so it leaves room beyond what the file already
    // holds.
    struct stat before {};
    ASSERT_EQ(::stat(store_file().c_str(), &before), 0);
    const pid_t child = start_child([this, &before] {
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for each file the child writes, and the parent keeps its own. 64 KiB of
        // room against 5000 values of 2000 bytes, about 10 MB, makes the writes fail early in the
        // loop.
        const rlimit limit{.rlim_cur = static_cast<rlim_t>(before.st_size) + 64 * 1024, .rlim_max = RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<std::string> lines;
        auto mine = settings(100);
        mine.notice = [&](std::string_view line) { lines.emplace_back(line); };
        {
            FactStore store(mine);
            for (int i = 0; i < 5000; ++i) {
                const std::string path = "/c/big" + std::to_string(i);
                auto kept = entry(path, i);
                kept.value = value_of(path, 2000);
                store.keep(kept);
            }
        }
        // Exactly one line, although the loop goes on keeping entries after the first failed
        // write.
        const bool said = lines.size() == 1 && lines[0].find("cannot write it") != std::string::npos;
        return said ? 0 : 1;
    });
    EXPECT_EQ(wait_status(child), 0) << "one line, and the writer went on to its end";

    EXPECT_EQ(integrity(store_file()), "ok");
    FactStore store(settings());
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_TRUE(store.find("/c/a" + std::to_string(i), stamp(i), false)) << i;
    // How many of these were written before the limit is left open. Those found must be whole.
    for (int i = 0; i < 5000; ++i) {
        const std::string path = "/c/big" + std::to_string(i);
        if (const auto value = store.find(path, stamp(i), false)) {
            ASSERT_EQ(*value, value_of(path, 2000));
        }
    }
}

TEST_F(StoreProcesses, AnUnreadableCacheFolderLeavesTheCallerGoingOn)
{
    fill(10);
    // Root reads any folder: the reader is then another user, for whom
    // the folder (root's, mode 0700) is closed; anyone else closes it to itself.
    ASSERT_EQ(::chmod(tree_.root().c_str(), 0755), 0);
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(folder().c_str(), 0), 0);
    }
    const pid_t child = start_child([this] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Status 3 tells a failed switch from a failed check, which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        std::vector<std::string> lines;
        auto mine = settings();
        mine.notice = [&](std::string_view line) { lines.emplace_back(line); };
        bool found = false;
        {
            FactStore store(mine);
            found = store.find("/c/a1", stamp(1), false).has_value();
            store.keep(entry("/c/b", 1));
        }
        // Both the search and the keep meet the closed folder, yet a single line is said for the
        // two.
        return !found && lines.size() == 1 ? 0 : 1;
    });
    EXPECT_EQ(wait_status(child), 0) << "nothing found, one line, and no end but the caller's";
    ::chmod(folder().c_str(), 0700);
    // Opened after the folder's mode is put back, as a parent that is not root had shut itself out
    // too.
    FactStore store(settings());
    EXPECT_TRUE(store.find("/c/a1", stamp(1), false)) << "the cache itself untouched";
}

} // namespace
