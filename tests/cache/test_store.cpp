// The cache's store: an entry holds only for the same file unchanged, read
// longer ago than a tick of the file system's clock and verified when that
// is asked; a damaged cache, one of another version or of another program
// is never trusted and never stops the caller; old entries are dropped.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "cache/cache_fixture.hpp"
#include "cache/cache_platform.hpp"
#include "support/image_builder.hpp"

namespace {

using qvr::cache::FactStore;
using qvr::cache::FileStamp;
using qvr::test::ns_per_day;
using qvr::test::ns_per_second;

using Store = qvr::test::CacheFixture;

// Checks FactStore by writing entries with one store, then opening another on the same file and
// asking for them. A store writes what it still holds when it is destroyed, so most tests close
// the first store's scope before they look. The fixture supplies the settings, a clock that tests
// move by changing now_, and the list of notices the store gave. The helpers here change the file
// behind the store's back, by SQL or byte by byte. LoadedStore repeats the lookups with the rows
// under some roots read at once, and expects the answers the plain query gives.
void run_sql(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper and not the test that called it. The statement below
    // uses EXPECT, so the database is closed even when the SQL fails.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A file that cannot be opened gives an empty string and no failure, so callers compare the result
// with bytes they expect.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(qvr::test::file_path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is closed on return, so a store opened afterwards sees all
// the bytes.
void put_file_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(qvr::test::file_path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST_F(Store, AnEntryHoldsOnlyForTheSameStamp)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/a.z64", 1));
    }
    const FileStamp kept = stamp(1);
    struct Change {
        const char* what;
        std::function<void(FileStamp&)> change;
    };
    // Each change touches one field of the stamp, so a comparison that left a field out would fail
    // under that field's name. The last one moves a time backwards: a stamp must be equal, not
    // merely no newer.
    const Change changes[] = {
        {"another device", [](FileStamp& s) { ++s.device; }},
        {"another file under the name", [](FileStamp& s) { ++s.inode; }},
        {"another size", [](FileStamp& s) { --s.size; }},
        {"modified a nanosecond later", [](FileStamp& s) { ++s.modified; }},
        {"changed a nanosecond later", [](FileStamp& s) { ++s.changed; }},
        {"modified time put back", [](FileStamp& s) { s.modified -= ns_per_second; }},
    };
    // One store answers all the mismatches and then the true stamp, which shows that a failed
    // lookup does not drop the entry.
    FactStore store(settings());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        FileStamp other = kept;
        change.change(other);
        EXPECT_FALSE(store.find("/c/a.z64", other, false));
    }
    EXPECT_EQ(store.find("/c/a.z64", kept, false), "facts of /c/a.z64");
    EXPECT_FALSE(store.find("/c/b.z64", kept, false)) << "another path";
    // A stale entry is ordinary, so it is passed over without a word to the user.
    EXPECT_TRUE(notices_.empty());
}

TEST_F(Store, AFileTimedWithinATickOfItsReadIsReadAgain)
{
    struct Case {
        const char* what;
        std::int64_t modified_before_read;
        std::int64_t changed_before_read;
        bool holds;
    };
    const std::int64_t tick = qvr::cache::timestamp_granularity_ns;
    // Both times must lie more than a tick before the read. A gap of tick + 1 holds and a gap of
    // exactly tick does not, since a write in the same tick as the read could leave the time
    // unchanged. The last case has an old modified time and fails by its changed time alone.
    const Case cases[] = {
        {"both times a tick and more before", tick + 1, tick + 1, true},
        {"modified exactly a tick before", tick, tick + 5, false},
        {"modified within the tick", tick / 2, tick + 5, false},
        {"modified after the read began", -1, tick + 5, false},
        {"changed within the tick, modified long before", 100 * tick, tick / 2, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::int64_t read_at = now_ - 1000 * ns_per_second;
        // The case's index serves as inode and path, so each case has its own row and none
        // replaces another.
        const FileStamp file{.device = 1,
                             .inode = i,
                             .size = 10,
                             .modified = read_at - cases[i].modified_before_read,
                             .changed = read_at - cases[i].changed_before_read};
        const std::string path = "/c/" + std::to_string(i);
        {
            FactStore store(settings());
            store.keep({.path = path, .stamp = file, .read_at = read_at, .value = "v"});
        }
        FactStore store(settings());
        // The lookup uses the very stamp that was kept, so only the distance between the file's
        // times and the read can refuse it.
        EXPECT_EQ(store.find(path, file, false).has_value(), cases[i].holds);
    }
}

TEST_F(Store, AnUnverifiedEntryIsNeverTakenForAVerifiedOne)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/plain", 1, false));
        store.keep(entry("/c/checked", 2, true));
    }
    FactStore store(settings());
    EXPECT_TRUE(store.find("/c/plain", stamp(1), false));
    // The path and stamp are those that matched just above; asking for a verified entry is all
    // that differs. The other way round is allowed, as a verified entry also serves a plain
    // lookup.
    EXPECT_FALSE(store.find("/c/plain", stamp(1), true));
    EXPECT_TRUE(store.find("/c/checked", stamp(2), false));
    EXPECT_TRUE(store.find("/c/checked", stamp(2), true));
}

TEST_F(Store, NothingIsMadeUntilSomethingIsWritten)
{
    {
        // A lookup that misses and a flush with nothing to write must not create even the folder,
        // so a run that keeps nothing leaves no trace.
        FactStore store(settings());
        EXPECT_FALSE(store.find("/c/a", stamp(1), false));
        store.flush();
    }
    EXPECT_FALSE(qvr::cache::exists(folder()));
    {
        FactStore store(settings());
        store.keep(entry("/c/a", 1));
        EXPECT_FALSE(qvr::cache::exists(store_file())) << "kept, not yet written";
        store.flush();
        EXPECT_TRUE(qvr::cache::exists(store_file()));
        EXPECT_TRUE(store.find("/c/a", stamp(1), false)) << "found by the run that wrote it";
    }
    EXPECT_TRUE(notices_.empty());
}

TEST_F(Store, ALaterEntryForAPathTakesThePlaceOfTheEarlier)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/a", 1));
    }
    {
        FactStore store(settings());
        // The newer entry differs in both stamp and value, so the lookups below can tell which of
        // the two is in the file.
        auto newer = entry("/c/a", 2);
        newer.value = "new facts";
        store.keep(newer);
    }
    FactStore store(settings());
    // The earlier stamp no longer matches, so a path has one entry and not a history of them.
    EXPECT_FALSE(store.find("/c/a", stamp(1), false));
    EXPECT_EQ(store.find("/c/a", stamp(2), false), "new facts");
}

// Each damage: the bytes it leaves in place of a cache of 3000 entries.
struct Damage {
    const char* what;
    // Takes the bytes of a good cache and returns the ones to put in its place.
    std::function<std::string(const std::string&)> damage;
};

TEST_F(Store, ADamagedCacheIsSetAsideAndNeverTrusted)
{
    // The cases fail at different depths. Sixty bytes are fewer than SQLite's 100-byte file
    // header, while noise from byte 4096 on leaves the header whole, so the damage shows only once
    // later pages are read.
    const Damage damages[] = {
        {"cut to half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"cut inside its first page", [](const std::string& bytes) { return bytes.substr(0, 60); }},
        {"random bytes",
         [](const std::string& bytes) {
             // A fixed seed gives the same noise in every run, so a failure can be repeated.
             qvr::test::Xorshift32 random(5);
             std::string noise(bytes.size(), '\0');
             for (char& byte : noise)
                 byte = static_cast<char>(random.next());
             return noise;
         }},
        {"random bytes after the header page",
         [](const std::string& bytes) {
             qvr::test::Xorshift32 random(6);
             std::string damaged = bytes;
             for (std::size_t i = 4096; i < damaged.size(); ++i)
                 damaged[i] = static_cast<char>(random.next());
             return damaged;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case expects exactly one notice, so those of the case before must be gone.
        notices_.clear();
        fill(3000);
        put_file_bytes(store_file(), damage.damage(file_bytes(store_file())));

        FactStore store(settings());
        for (std::size_t i = 0; i < 3000; ++i) {
            const std::string path = "/c/a" + std::to_string(i);
            const auto found = store.find(path, stamp(i), false);
            // Rows read before the damage is met may still be answered, so a hit is no failure. A
            // hit with the wrong value is.
            if (found) {
                ASSERT_EQ(*found, "facts of " + path) << "a wrong value trusted";
            }
        }
        // One notice for 3000 lookups: once the file is set aside, the misses that follow are
        // silent.
        ASSERT_EQ(notices_.size(), 1U);
        EXPECT_NE(notices_[0].find("files.sqlite: damaged; set aside as "), std::string::npos) << notices_[0];
        EXPECT_TRUE(qvr::cache::exists(store_file() + ".damaged"));

        // The next write makes a new cache, which works.
        store.keep(entry("/c/new", 1));
        store.flush();
        EXPECT_EQ(store.find("/c/new", stamp(1), false), "facts of /c/new");
        EXPECT_EQ(notices_.size(), 1U);
        // Frees the aside name for the next case. Were it still taken, the store would leave the
        // damaged file where it is, as the next test shows.
        qvr::cache::remove_file(store_file() + ".damaged");
    }
}

TEST_F(Store, ADamagedCacheWhoseAsideNameIsTakenIsLeftAndBypassed)
{
    fill(10);
    put_file_bytes(store_file(), "not a database at all, of the length of nothing in particular");
    // Occupies the name the damaged cache would be moved to.
    put_file_bytes(store_file() + ".damaged", "earlier");
    FactStore store(settings());
    EXPECT_FALSE(store.find("/c/a1", stamp(1), false));
    store.keep(entry("/c/a1", 1));
    store.flush();
    // The lookup, the keep and the flush all meet the same unusable file, yet only one notice
    // comes of it.
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_NE(notices_[0].find("left as it is"), std::string::npos) << notices_[0];
    EXPECT_EQ(file_bytes(store_file() + ".damaged"), "earlier") << "never replaced";
}

TEST_F(Store, ACacheOfANewerVersionIsLeftAsItIs)
{
    fill(10);
    // Any version above the store's own stands for a newer program; the tables themselves are
    // unchanged.
    run_sql(store_file(), "PRAGMA user_version = 2");
    // Taken after the version is raised and before the store opens the file, so the comparison at
    // the end covers only what the store does.
    const std::string before = file_bytes(store_file());
    {
        FactStore store(settings());
        EXPECT_FALSE(store.find("/c/a1", stamp(1), false));
        // The store is destroyed with this entry still to be written, so the comparison also
        // covers an attempt to write.
        store.keep(entry("/c/b", 1));
    }
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_NE(notices_[0].find("made by a newer qvrinfo"), std::string::npos) << notices_[0];
    EXPECT_FALSE(qvr::cache::exists(store_file() + ".damaged"));
    EXPECT_EQ(file_bytes(store_file()), before);
}

TEST_F(Store, ADatabaseOfAnotherProgramIsSetAside)
{
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the SQL runs.
    qvr::cache::make_cache_folder(folder());
    run_sql(store_file(), "CREATE TABLE notes(text); INSERT INTO notes VALUES ('theirs'); PRAGMA application_id = 7");
    FactStore store(settings());
    EXPECT_FALSE(store.find("/c/a", stamp(1), false));
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_NE(notices_[0].find("not a qvrinfo cache; set aside"), std::string::npos) << notices_[0];
    EXPECT_TRUE(qvr::cache::exists(store_file() + ".damaged"));
}

TEST_F(Store, AFolderThatCannotBeMadeLeavesTheCallerGoingOn)
{
    // A plain file holds the folder's name, so making the folder fails.
    tree_.file("cache", "a file where the folder would be");
    FactStore store(settings());
    EXPECT_FALSE(store.find("/c/a", stamp(1), false));
    store.keep(entry("/c/a", 1));
    store.flush();
    // A second round of keeping and writing meets the same failure, which must not be reported
    // again.
    store.keep(entry("/c/b", 2));
    store.flush();
    ASSERT_EQ(notices_.size(), 1U) << "said once";
    EXPECT_NE(notices_[0].find("cannot make the folder"), std::string::npos) << notices_[0];
    EXPECT_FALSE(store.find("/c/a", stamp(1), false));
}

TEST_F(Store, EntriesUnusedForLongAreDropped)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/used", 1));
        store.keep(entry("/c/unused", 2));
    }
    // Entries go after 90 days without use, so at day 80 both are still there.
    now_ += 80 * ns_per_day;
    {
        FactStore store(settings());
        EXPECT_TRUE(store.find("/c/used", stamp(1), false)); // renews its day
    }
    // At day 100 the entry found on day 80 has been unused for 20 days and the other for the full
    // 100, so only the second is past the limit.
    now_ += 20 * ns_per_day; // 100 days after both were written
    {
        // This run keeps nothing and looks nothing up, so dropping old entries does not depend on
        // new ones arriving.
        FactStore store(settings());
        store.flush();
    }
    FactStore store(settings());
    EXPECT_TRUE(store.find("/c/used", stamp(1), false));
    EXPECT_FALSE(store.find("/c/unused", stamp(2), false));
}

TEST_F(Store, PastTheBoundTheLongestUnusedGoFirst)
{
    auto bounded = settings();
    bounded.entry_bound = 10;
    {
        FactStore store(bounded);
        for (int i = 0; i < 10; ++i)
            store.keep(entry("/c/old" + std::to_string(i), i));
    }
    // Puts the old entries' last use a day before that of the new ones, which gives the store an
    // order to drop them in.
    now_ += ns_per_day;
    {
        FactStore store(bounded);
        for (int i = 0; i < 5; ++i)
            store.keep(entry("/c/new" + std::to_string(i), 100 + i));
    }
    FactStore store(bounded);
    // Ten old and five new entries make 15 against a bound of 10, so five old ones must go. All
    // ten were last used on the same day, so the test counts the survivors and does not say which
    // they are.
    int old_left = 0;
    for (int i = 0; i < 10; ++i)
        old_left += store.find("/c/old" + std::to_string(i), stamp(i), false) ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(store.find("/c/new" + std::to_string(i), stamp(100 + i), false)) << i;
    EXPECT_EQ(old_left, 5);
}

TEST_F(Store, TwoWritersAtOnceLoseNothing)
{
    constexpr int each = 3000;
    // Each thread opens a store of its own, so the two share nothing but the file and have to take
    // turns writing to it.
    auto write = [this](const char* prefix) {
        FactStore store(settings(64));
        for (int i = 0; i < each; ++i)
            store.keep(entry(std::string("/c/") + prefix + std::to_string(i), i));
    };
    {
        FactStore first(settings()); // the file made before both start
        first.keep(entry("/c/first", 1));
    }
    std::thread one(write, "one");
    std::thread two(write, "two");
    // Each store is destroyed inside its thread, so once both threads are joined their last
    // entries are written too.
    one.join();
    two.join();
    FactStore store(settings());
    for (int i = 0; i < each; ++i) {
        EXPECT_TRUE(store.find("/c/one" + std::to_string(i), stamp(i), false)) << i;
        EXPECT_TRUE(store.find("/c/two" + std::to_string(i), stamp(i), false)) << i;
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(notices_.empty()) << notices_.front();
}

TEST_F(Store, OneStoreSharedByManyWorkersKeepsAndFindsWhileItWrites)
{
    // Workers of one scan: each keeps its files and looks up the others'
    // while batches are written, as a scan's pool does.
    fill(1000);
    constexpr int workers = 8;
    constexpr int each = 800;
    std::atomic<int> wrong{0};
    {
        FactStore store(settings(64));
        std::vector<std::thread> pool;
        pool.reserve(workers);
        // The worker's number is captured by value because the loop goes on changing it. The rest
        // is captured by reference and outlives the threads, which are joined below.
        for (int w = 0; w < workers; ++w)
            pool.emplace_back([&, w] {
                for (int i = 0; i < each; ++i) {
                    store.keep(entry("/c/w" + std::to_string(w) + "/" + std::to_string(i), i));
                    // Spreads the lookups over the 1000 entries already in the file. Worker 1
                    // starts at 800, reaches 999 and goes on from 0 at its 200th step.
                    const std::size_t old = static_cast<std::size_t>((w * each + i) % 1000);
                    const auto found = store.find("/c/a" + std::to_string(old), stamp(old), false);
                    if (found && *found != "facts of /c/a" + std::to_string(old))
                        ++wrong;
                }
            });
        // Joined while the store still exists, since the workers use it. The store's end then
        // writes whatever is left, and the check below expects all 6400 entries.
        for (std::thread& worker : pool)
            worker.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    FactStore store(settings());
    for (int w = 0; w < workers; ++w)
        for (int i = 0; i < each; ++i)
            ASSERT_TRUE(store.find("/c/w" + std::to_string(w) + "/" + std::to_string(i), stamp(i), false)) << w << i;
    EXPECT_TRUE(notices_.empty()) << notices_.front();
}

// A scan reads the rows under its paths at once and looks its files up in
// them: every lookup must answer as the store's own query does.
struct Loading {
    std::size_t bound;
    bool many_roots;    // past the few a path is compared with one by one
    bool check_as_read; // each row checked by the reading, not by its lookup
};

// Each test of this class runs once for every Loading in the list at the end of the file.
class LoadedStore : public qvr::test::CacheFixture, public ::testing::WithParamInterface<Loading> {
protected:
    // The store with the rows under /c/t read at once, within the bound.
    std::unique_ptr<FactStore> loaded()
    {
        auto bounded = settings();
        bounded.load_bound = GetParam().bound;
        auto store = std::make_unique<FactStore>(bounded);
        // One root is a folder and the other a single file, as the paths given to a scan may be
        // either.
        std::vector<std::string> roots{"/c/t", "/c/file"};
        if (GetParam().many_roots)
            for (int i = 0; i < 12; ++i)
                roots.push_back("/elsewhere/" + std::to_string(i));
        // begin_load returns the reading as a function, and an empty one means there is nothing to
        // run. Here it runs to its end before the store is handed out, so these tests look up only
        // after the reading; a later test overlaps the two.
        if (const std::function<void()> read = store->begin_load(roots, GetParam().check_as_read))
            read();
        return store;
    }
};

TEST_P(LoadedStore, AnswersEveryLookupAsTheQueryDoes)
{
    const std::int64_t tick = qvr::cache::timestamp_granularity_ns;
    {
        FactStore store(settings());
        store.keep(entry("/c/t/a", 1));
        store.keep(entry("/c/t/sub/b", 2, true));
        store.keep(entry("/c/tx/c", 3)); // beside the loaded folder, not in it
        store.keep(entry("/c/t", 4));    // a file named as the folder's prefix
        store.keep(entry("/c/file", 5));
        store.keep({.path = "/c/t/recent", .stamp = stamp(6), .read_at = stamp(6).changed + tick / 2, .value = "r"});
    }
    struct Lookup {
        const char* path;
        FileStamp stamp;
        bool verified;
    };
    // The right path with another inode: a row found among the loaded ones must still have its
    // stamp compared.
    FileStamp moved = stamp(1);
    ++moved.inode;
    // Besides plain hits, the list has paths that only look covered: /c/tx/c begins with the
    // letters of the root /c/t without lying under it, and /c/file/x lies under a root that is a
    // file.
    const Lookup lookups[] = {
        {"/c/t/a", stamp(1), false},    {"/c/t/a", moved, false},         {"/c/t/a", stamp(1), true},
        {"/c/t/sub/b", stamp(2), true}, {"/c/tx/c", stamp(3), false},     {"/c/t", stamp(4), false},
        {"/c/file", stamp(5), false},   {"/c/t/recent", stamp(6), false}, {"/c/t/none", stamp(7), false},
        {"/c/file/x", stamp(5), false},
    };
    // This store loads nothing, so its answers come from the query and serve as the measure for
    // the other.
    FactStore queried(settings());
    const auto store = loaded();
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.path);
        EXPECT_EQ(store->find(lookup.path, lookup.stamp, lookup.verified),
                  queried.find(lookup.path, lookup.stamp, lookup.verified));
    }
    // Two answers are also checked against known values, since two stores that found nothing would
    // agree as well.
    EXPECT_EQ(store->find("/c/tx/c", stamp(3), false), "facts of /c/tx/c");
    EXPECT_EQ(store->find("/c/t/sub/b", stamp(2), false), "facts of /c/t/sub/b");
    EXPECT_TRUE(notices_.empty()) << notices_.front();
}

TEST_P(LoadedStore, ARowDamagedInTheFileIsNeverTrusted)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/t/a", 1));
        store.keep(entry("/c/t/b", 2));
    }
    // A value changed behind the row's check, as a bad sector would.
    run_sql(store_file(),
            "UPDATE files SET value = CAST('facts of /c/t/x' AS BLOB) WHERE path = CAST('/c/t/a' AS BLOB)");
    // The changed value is as long as the true one and differs only in its last letter, so the
    // row's check has to cover the contents and not just the size.
    const auto store = loaded();
    EXPECT_FALSE(store->find("/c/t/a", stamp(1), false));
    // This row was not touched. It is refused because the whole file was set aside when the damage
    // in the other row came to light.
    EXPECT_FALSE(store->find("/c/t/b", stamp(2), false)) << "nothing of a damaged file is trusted";
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_NE(notices_[0].find("files.sqlite: damaged; set aside as "), std::string::npos) << notices_[0];
}

TEST_P(LoadedStore, ARowFoundRenewsItsDayOfUse)
{
    {
        FactStore store(settings());
        store.keep(entry("/c/t/used", 1));
        store.keep(entry("/c/t/unused", 2));
    }
    now_ += 80 * ns_per_day;
    // The store lives only to the end of this statement, and the renewed day of use has to be in
    // the file by then.
    EXPECT_TRUE(loaded()->find("/c/t/used", stamp(1), false));
    // Now 100 days after both were written, but only 20 after the loaded store found the one.
    now_ += 20 * ns_per_day;
    {
        FactStore store(settings());
        store.flush(); // drops what no run used for 90 days
    }
    FactStore store(settings());
    EXPECT_TRUE(store.find("/c/t/used", stamp(1), false));
    EXPECT_FALSE(store.find("/c/t/unused", stamp(2), false));
}

TEST_P(LoadedStore, LookupsWhileTheRowsAreReadAnswerAsTheQueryDoes)
{
    // Enough rows that the lookups begin long before the reading ends.
    constexpr int files = 3000;
    constexpr int absent = 20; // past the last row, and between rows
    // Numbers below 3000 name kept files; 3000 to 3019 become /c/t/0x to /c/t/19x, which were not
    // kept. In byte order /c/t/0x falls between /c/t/0 and /c/t/1, so such a lookup has to learn
    // that a gap holds nothing.
    const auto path_of = [](int i) {
        return i < files ? "/c/t/" + std::to_string(i) : "/c/t/" + std::to_string(i - files) + "x";
    };
    {
        FactStore store(settings());
        for (int i = 0; i < files; ++i)
            store.keep(entry(path_of(i), static_cast<std::uint64_t>(i)));
    }
    // Set up by hand and not through loaded(), which would finish the reading before the first
    // lookup.
    auto bounded = settings();
    bounded.load_bound = GetParam().bound;
    FactStore store(bounded);
    std::function<void()> read = store.begin_load({"/c/t", "/c/file"}, GetParam().check_as_read);
    ASSERT_TRUE(read);
    std::atomic<int> wrong{0};
    {
        // The lookups first, each thread in an order of its own: from the
        // last path, from the first, and striding through them.
        constexpr int threads = 4;
        std::vector<std::jthread> lookups;
        lookups.reserve(threads);
        for (int w = 0; w < threads; ++w)
            lookups.emplace_back([&, w] {
                for (int k = 0; k < files + absent; ++k) {
                    // The first thread goes backwards from 3019, the second forwards from 0, the
                    // others in steps of 7. As 7 shares no factor with 3020, the steps still visit
                    // each path exactly once.
                    const int i = w == 0 ? files + absent - 1 - k : w == 1 ? k : (k * 7 + w) % (files + absent);
                    const std::string path = path_of(i);
                    std::optional<std::string> expected;
                    if (i < files)
                        expected = "facts of " + path;
                    // Compares whole optionals, so a kept file that is missed counts as wrong just
                    // as a value for an absent one does.
                    if (store.find(path, stamp(static_cast<std::uint64_t>(i)), false) != expected)
                        ++wrong;
                }
            });
        // Started after the lookup threads, so that lookups can run ahead of the rows. The
        // jthreads join as the block ends, so the count below is final.
        std::jthread reader(read);
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(notices_.empty()) << notices_.front();
}

// Bound: room for every row, or for none of them (each row is a path and
// a value of a few dozen bytes), so the rest is left to the query.
INSTANTIATE_TEST_SUITE_P(Bounds, LoadedStore,
                         ::testing::Values(Loading{qvr::cache::loaded_bytes_bound, false, false},
                                           Loading{8, false, false},
                                           Loading{qvr::cache::loaded_bytes_bound, true, false},
                                           Loading{qvr::cache::loaded_bytes_bound, false, true}),
                         [](const auto& info) {
                             // Builds names such as Cut and WholeManyRoots. GoogleTest requires
                             // them to be unique, so a new Loading must differ from the others in
                             // something this name shows.
                             return std::string(info.param.bound == 8 ? "Cut" : "Whole") +
                                    (info.param.many_roots ? "ManyRoots" : "") +
                                    (info.param.check_as_read ? "CheckedAsRead" : "");
                         });

} // namespace
