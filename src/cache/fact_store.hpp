#pragma once
// The store of what earlier runs learned of each file: an SQLite database
// in the user's cache folder, one row a file, keyed by the file's path and
// valid only for the same file unchanged. SQLite keeps it whole across two
// writers at once (its journal and locks), a killed process and a full disk
// (a transaction per batch); our own check of every row keeps a damaged
// file from being trusted. Nothing here is ever a reason for the caller to
// fail: each problem is said once, through the notice, and the store then
// answers as an empty one.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cache/file_stamp.hpp"
#include "cache/kept_row.hpp"
#include "cache/loaded_rows.hpp"

namespace qvr::cache {

// The store's file in its folder.
inline constexpr std::string_view store_file_name = "files.sqlite";

// What keeps the cache within its bound: entries whose files no run has
// looked up for this long are dropped, and past the count the longest
// unseen go first.
inline constexpr int unused_days = 90;
inline constexpr std::size_t most_entries = 200'000;

// A file whose times are this close to the moment its facts were read may
// have changed within the same tick of its file system's clock (FAT's is
// two seconds), so its entry is not taken.
inline constexpr std::int64_t timestamp_granularity_ns = 2'000'000'000;

// A kept value larger than this is damage, not facts.
inline constexpr std::size_t largest_value = std::size_t{16} << 20;

struct StoreSettings {
    std::string folder;                           // made when first written
    std::function<void(std::string_view)> notice; // one line, without its line end
    std::function<std::int64_t()> clock;          // wall clock in ns; null: the system's
    std::size_t batch = 512;                      // entries written in one transaction
    std::size_t entry_bound = most_entries;
    std::size_t load_bound = loaded_bytes_bound; // of the rows read at once
};

// An entry as the caller gives it.
struct StoreEntry {
    std::string path;         // absolute
    FileStamp stamp;          // taken before the file was read, and the same after
    std::int64_t read_at = 0; // the wall clock just before the read began
    bool verified = false;    // computed with every byte checked
    std::string value;        // the caller's bytes
};

class FactStore {
public:
    explicit FactStore(StoreSettings settings);
    ~FactStore(); // writes what is left
    FactStore(const FactStore&) = delete;
    FactStore& operator=(const FactStore&) = delete;

    // The value kept for the file at path if the entry holds: the same
    // stamp, read longer ago than the granularity after its times, and
    // verified when verified is asked for. Safe from any thread.
    std::optional<std::string> find(std::string_view path, const FileStamp& stamp, bool verified);
    // The same without a copy where the rows read at once hold it: the view
    // lasts as long as the store, or until holder next changes.
    std::optional<std::string_view> find(std::string_view path, const FileStamp& stamp, bool verified,
                                         std::string& holder);

    // Begins reading at once every entry at or under the absolute paths
    // (files, or folders whose files are joined to them with a separator),
    // so that find() answers those paths from memory, with no query: a
    // scan's many lookups then cost what a hash lookup costs. Returns the
    // reading, to be run on any thread while the lookups begin (a lookup
    // the reading has not reached waits for it), and which must end before
    // the store does; empty when there is nothing to read. Once per store.
    // check_as_read: each row's check is made by the reading rather than
    // by the lookup that finds it, for a reading with time to spare.
    std::function<void()> begin_load(const std::vector<std::string>& absolute_paths, bool check_as_read);

    // Keeps an entry; written with the next full batch or at flush().
    void keep(StoreEntry entry);

    // Writes what is kept, and once a day drops what is past the bound.
    void flush();

    // Where the store's file is.
    std::string file() const;

private:
    enum class State { unopened, absent, open, off };

    struct Connection;

    bool open_locked(bool to_write);
    bool prepare_locked();
    bool check_locked();
    bool create_schema_locked();
    void begin_read_locked();
    void end_read_locked();
    std::optional<std::string_view> answer_loaded(const KeptRow& row, const FileStamp& stamp, bool verified);
    void read_loaded(bool check_as_read);
    struct WriteFailure {
        int code; // SQLITE_OK when the batch was written
    };
    // Writes what is kept, the lock released while the batch is written.
    void write_unlocked(std::unique_lock<std::mutex>& lock);
    WriteFailure write_batch(const std::vector<StoreEntry>& entries, const std::vector<std::string>& seen,
                             std::int64_t day);
    void prune_locked(std::int64_t today);
    void fail_locked(int code, std::string_view doing);
    void set_aside_locked(std::string_view why);
    void give_up_locked(std::string_view why);
    std::int64_t now() const;
    std::int64_t today() const;

    StoreSettings settings_;
    std::mutex mutex_;
    std::condition_variable idle_; // a batch's write ended
    bool writing_ = false;         // the connection is a batch writer's, the lock not held
    State state_ = State::unopened;
    bool writes_off_ = false;
    // With a write-ahead journal, lookups share one read transaction
    // until the next write: a lookup then takes no lock of its own.
    bool long_reads_ = false;
    bool reading_ = false;
    std::unique_ptr<Connection> db_;
    std::vector<StoreEntry> pending_;
    std::vector<std::string> seen_; // paths found today whose day of use is older
    // Set before the lookups begin; the rows are read into it meanwhile.
    std::unique_ptr<LoadedRows> loaded_;
    std::int64_t loaded_day_ = 0;
    std::atomic<bool> loaded_trusted_{false}; // until a row of them is found damaged
};

} // namespace qvr::cache
