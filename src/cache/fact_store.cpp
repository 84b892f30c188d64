/*
 * Answers lookups of per-file facts from an SQLite database, opened at the first lookup, load or
 * write. A lookup tries rows loaded in bulk, if they cover the path, then a query under mutex_.
 * New entries, and paths due a fresh day of use, gather in memory and go out in one transaction
 * when a batch is full or at flush(); writing_ reserves the connection meanwhile and the lock is
 * free. Trouble sets the file aside, stops the writing or turns the store off. Methods ending in
 * _locked expect mutex_ to be held.
 */
#include "cache/fact_store.hpp"

#include <sqlite3.h>
#include <utility>
#include <vector>

#include "cache/cache_platform.hpp"
#include "cache/kept_row.hpp"
#include "cache/loaded_rows.hpp"
#include "system/escape.hpp"

namespace qvr::cache {

namespace {

// "QVRC" in the database header: a file of another program is not ours.
constexpr std::int64_t application_id = 0x51565243;
// The layout of the tables below; a newer build's file is left alone.
constexpr std::int64_t schema_version = 1;
constexpr std::int64_t ns_per_day = 86'400'000'000'000;
constexpr int busy_wait_ms = 5000;

// The order of the columns is relied on by the INSERT in prepare_locked(), which names none.
// WITHOUT ROWID stores the rows in path order, so a range of paths is read in sequence; the index
// on used_day serves prune_locked().
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS files(
  path BLOB PRIMARY KEY NOT NULL,
  device INTEGER NOT NULL, inode INTEGER NOT NULL, size INTEGER NOT NULL,
  modified INTEGER NOT NULL, changed INTEGER NOT NULL,
  read_at INTEGER NOT NULL, verified INTEGER NOT NULL,
  used_day INTEGER NOT NULL, value BLOB NOT NULL, check_sum INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS files_by_day ON files(used_day);
CREATE TABLE IF NOT EXISTS facts(name TEXT PRIMARY KEY NOT NULL, number INTEGER NOT NULL);
)";

// Owns one prepared statement. Prepare it once only: a second prepare() would overwrite the
// pointer and leak the first statement. Finalizing a null one does nothing, so an unprepared
// Statement may be destroyed.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    int prepare(sqlite3* db, const char* sql)
    {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    }
    sqlite3_stmt* get() const { return statement_; }
    // Ready for the next use, its bindings cleared.
    void reset() const
    {
        // The code sqlite3_reset returns only repeats the last step's failure, which the callers
        // have already taken. Clearing the bindings drops pointers bound as SQLITE_STATIC before
        // the caller's buffers go.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// SQLite's integers are signed, so the bits are kept and row_of() casts them back: 2^64 - 1 is
// stored as -1 and read as 2^64 - 1 again.
std::int64_t as_column(std::uint64_t value) { return static_cast<std::int64_t>(value); }

bool is_damage(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF is 11, SQLITE_CORRUPT. The short read is compared whole, since other I/O errors share
    // its primary code and do not mean damage.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ;
}

std::string_view text_of(sqlite3_stmt* statement, int column)
{
    // The blob is asked for before its length, the order SQLite advises, as a conversion could
    // change both. An empty blob comes back as a null pointer, hence the empty view.
    const void* bytes = sqlite3_column_blob(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    return bytes == nullptr || length <= 0 ? std::string_view{}
                                           : std::string_view(static_cast<const char*>(bytes), length);
}

} // namespace

// Members go in reverse order: the statements before the database.
struct FactStore::Connection {
    struct Database {
        sqlite3* db = nullptr;
        Database() = default;
        Database(const Database&) = delete;
        Database& operator=(const Database&) = delete;
        // The v2 close lets a connection linger until its last statement is finalized.
        // read_loaded() needs this: its own query is still alive when a failure there drops db_.
        ~Database() { sqlite3_close_v2(db); }
    };
    Database handle;
    // An alias, so that sqlite3_open_v2 writes straight into the handle and even a connection that
    // failed to open is closed.
    sqlite3*& db = handle.db;
    Statement find;
    Statement put;
    Statement use;
    Statement begin;
    Statement commit;
    Statement begin_read;
    Statement end_read;
};

FactStore::FactStore(StoreSettings settings) : settings_(std::move(settings)) {}

FactStore::~FactStore() { flush(); }

std::string FactStore::file() const { return path_in(settings_.folder, std::string(store_file_name)); }

std::int64_t FactStore::now() const { return settings_.clock ? settings_.clock() : wall_clock_ns(); }

// Whole days since 1970 in UTC, by integer division: the last nanosecond of the first day gives 0,
// the next one gives 1.
std::int64_t FactStore::today() const { return now() / ns_per_day; }

namespace {

// A row as the query gives it: its views last until the next step.
KeptRow row_of(sqlite3_stmt* query, std::string_view path, int first)
{
    // first is the column where the stamp begins: 0 in find(), whose query does not select the
    // path, and 1 in read_loaded(), where the path is column 0.
    return {.path = path,
            .stamp = {.device = static_cast<std::uint64_t>(sqlite3_column_int64(query, first)),
                      .inode = static_cast<std::uint64_t>(sqlite3_column_int64(query, first + 1)),
                      .size = static_cast<std::uint64_t>(sqlite3_column_int64(query, first + 2)),
                      .modified = sqlite3_column_int64(query, first + 3),
                      .changed = sqlite3_column_int64(query, first + 4)},
            .read_at = sqlite3_column_int64(query, first + 5),
            .verified = sqlite3_column_int64(query, first + 6),
            .used_day = sqlite3_column_int64(query, first + 7),
            .value = text_of(query, first + 8),
            .check = sqlite3_column_int64(query, first + 9)};
}

// row_of() reads these by position, so a change of order here needs the same change there.
constexpr const char* row_columns =
    "device, inode, size, modified, changed, read_at, verified, used_day, value, check_sum";

} // namespace

std::optional<std::string> FactStore::find(std::string_view path, const FileStamp& stamp, bool verified)
{
    // The view found may point into this local string, so it is copied out before returning.
    std::string holder;
    const auto found = find(path, stamp, verified, holder);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

std::optional<std::string_view> FactStore::find(std::string_view path, const FileStamp& stamp, bool verified,
                                                std::string& holder)
{
    // Rows read at once are answered without the store's lock; a path
    // they cover and lack is in the store only when they were cut at their
    // bound. A lookup ahead of the reading waits for it.
    if (loaded_ && loaded_->covers(path)) {
        // Once the loaded rows are distrusted, a path they cover is answered as not kept, without
        // asking the database.
        if (!loaded_trusted_)
            return std::nullopt;
        const LoadedRows::Answer answer = loaded_->find(path);
        // cppcheck-suppress identicalConditionAfterEarlyExit ; set aside while the rows were read
        if (!loaded_trusted_)
            return std::nullopt;
        if (answer.row != nullptr)
            return answer_loaded(*answer.row, stamp, verified);
        // Neither a row nor a firm "none" means the reading was cut before this path, so the query
        // below decides.
        if (answer.none)
            return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    // Opening without the right to create leaves a missing file missing: the state becomes absent,
    // and later lookups stop at the test below.
    if (state_ == State::unopened)
        open_locked(false);
    // While a batch is written the connection is the writer's: a lookup
    // then finds nothing, and the file is read as if it were not kept.
    if (state_ != State::open || writing_)
        return std::nullopt;
    begin_read_locked();
    sqlite3_stmt* query = db_->find.get();
    // SQLITE_STATIC makes no copy, so path must stay alive until the reset; each way out below
    // resets the statement.
    sqlite3_bind_blob(query, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
    const int code = sqlite3_step(query);
    if (code == SQLITE_DONE) {
        db_->find.reset();
        return std::nullopt;
    }
    if (code != SQLITE_ROW) {
        // The reset goes first because fail_locked() may destroy db_, and the statement with it.
        // The damaged case below keeps the same order.
        db_->find.reset();
        fail_locked(code, "read");
        return std::nullopt;
    }
    // The row's views point into SQLite's memory and end with the reset, so the value is copied
    // into holder before it.
    const KeptRow row = row_of(query, path, 0);
    if (!is_whole(row)) {
        db_->find.reset();
        set_aside_locked("damaged");
        return std::nullopt;
    }
    std::optional<std::string_view> found;
    if (holds_for(row, stamp, verified)) {
        holder.assign(row.value);
        found = holder;
        // Noted here and written with the next batch, so a lookup costs no write. A path looked up
        // twice before then is listed twice, and its update just runs twice.
        if (row.used_day < today())
            seen_.emplace_back(path);
    }
    db_->find.reset();
    return found;
}

// Takes the lock only for a damaged row or a row's first use of the day; otherwise loaded rows are
// answered without it. The view returned points into the loaded rows, not into the caller's
// holder.
std::optional<std::string_view> FactStore::answer_loaded(const KeptRow& row, const FileStamp& stamp, bool verified)
{
    if (!row.whole && !is_whole(row)) {
        const std::lock_guard lock(mutex_);
        // Several threads may meet damage at once; the flag, tested under the lock, lets only the
        // first set the file aside.
        if (loaded_trusted_ && state_ == State::open)
            set_aside_locked("damaged");
        loaded_trusted_ = false;
        return std::nullopt;
    }
    if (!holds_for(row, stamp, verified))
        return std::nullopt;
    if (row.used_day < loaded_day_) {
        const std::lock_guard lock(mutex_);
        seen_.emplace_back(row.path);
    }
    return row.value;
}

// loaded_ must be in place before lookups start, because find() reads that pointer without the
// lock. Once a function is returned it has to be run, since lookups of covered paths wait for the
// reading it does.
std::function<void()> FactStore::begin_load(const std::vector<std::string>& absolute_paths, bool check_as_read)
{
    const std::lock_guard lock(mutex_);
    if (state_ == State::unopened)
        open_locked(false);
    if (state_ != State::open || writing_ || loaded_)
        return {};
    loaded_ = std::make_unique<LoadedRows>(absolute_paths, settings_.load_bound);
    loaded_day_ = today();
    loaded_trusted_ = true;
    return [this, check_as_read] { read_loaded(check_as_read); };
}

void FactStore::read_loaded(bool check_as_read)
{
    LoadedRows& rows = *loaded_;
    // Sealed however the reading ends, so that no lookup waits for ever;
    // after the store's lock is let go.
    class Seal {
    public:
        explicit Seal(LoadedRows& rows) : rows_(rows) {}
        Seal(const Seal&) = delete;
        Seal& operator=(const Seal&) = delete;
        ~Seal() { rows_.seal(); }

    private:
        LoadedRows& rows_;
    } const seal(rows);
    std::unique_lock lock(mutex_);
    // A batch may be being written on the connection meanwhile.
    idle_.wait(lock, [this] { return !writing_; });
    // The store may have been set aside or given up since begin_load(); both clear
    // loaded_trusted_, so the empty rows sealed here are not taken as an answer.
    if (state_ != State::open)
        return;
    Statement query;
    // Each range is half open: low is included, high is not. Paths are blobs and compare byte by
    // byte, so the order is that of the raw bytes.
    const std::string sql =
        std::string("SELECT path, ") + row_columns + " FROM files WHERE path >= ?1 AND path < ?2 ORDER BY path";
    if (const int code = query.prepare(db_->db, sql.c_str()); code != SQLITE_OK) {
        fail_locked(code, "read");
        return;
    }
    begin_read_locked();
    for (std::size_t r = 0; r < rows.ranges().size(); ++r) {
        const LoadedRows::Range& range = rows.ranges()[r];
        rows.begin_range(r);
        sqlite3_bind_blob(query.get(), 1, range.low.data(), static_cast<int>(range.low.size()), SQLITE_STATIC);
        sqlite3_bind_blob(query.get(), 2, range.high.data(), static_cast<int>(range.high.size()), SQLITE_STATIC);
        int code = SQLITE_ROW;
        // Set when add() refuses a row. The code is then still SQLITE_ROW, so cut has to be tested
        // before the code is judged, or a full load would be reported as a failed read.
        bool cut = false;
        while (!cut && (code = sqlite3_step(query.get())) == SQLITE_ROW) {
            KeptRow row = row_of(query.get(), text_of(query.get(), 0), 1);
            if (check_as_read) {
                if (!is_whole(row)) {
                    set_aside_locked("damaged");
                    query.reset();
                    return;
                }
                // Spares answer_loaded() the same check at lookup time.
                row.whole = true;
            }
            cut = !rows.add(row);
        }
        query.reset();
        if (cut)
            return;
        if (code != SQLITE_DONE) {
            // Rows already added are not used after this: both outcomes of a failed read clear
            // loaded_trusted_.
            fail_locked(code, "read");
            return;
        }
    }
}

// Done only with a write-ahead journal, where an open read does not block writers. BEGIN itself
// locks nothing; the first query after it fixes the snapshot, and what other processes commit
// later stays unseen until end_read_locked().
void FactStore::begin_read_locked()
{
    if (long_reads_ && !reading_) {
        sqlite3_step(db_->begin_read.get());
        db_->begin_read.reset();
        reading_ = true;
    }
}

void FactStore::keep(StoreEntry entry)
{
    std::unique_lock lock(mutex_);
    // Entries that can no longer be written, or whose value is too large, are dropped without a
    // word, so pending_ does not grow for nothing.
    if (state_ == State::off || writes_off_ || entry.value.size() > largest_value)
        return;
    pending_.push_back(std::move(entry));
    // With a batch of 512, the 512th entry makes its caller the writer. Entries kept meanwhile
    // pile up past the bound, and the first keep() after the write takes them all.
    if (pending_.size() >= settings_.batch && !writing_)
        write_unlocked(lock);
}

void FactStore::end_read_locked()
{
    if (!reading_)
        return;
    reading_ = false;
    if (db_) {
        sqlite3_step(db_->end_read.get());
        db_->end_read.reset();
    }
}

void FactStore::flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_; });
    // Ended here as well as in write_unlocked(), which returns early when nothing waits: the
    // pruning's BEGIN IMMEDIATE would fail inside an open transaction.
    end_read_locked();
    write_unlocked(lock);
    // A run that neither looked up nor kept anything still opens an existing file, so that it is
    // pruned; a missing one is not made for that.
    if (state_ == State::unopened)
        open_locked(false);
    if (state_ == State::open && !writes_off_)
        prune_locked(today());
}

// Moves the state on from unopened or absent. A missing file is made only when to_write is set.
bool FactStore::open_locked(bool to_write)
{
    const std::string path = file();
    if (!exists(path)) {
        if (!to_write) {
            state_ = State::absent;
            return false;
        }
        if (const std::string error = make_cache_folder(settings_.folder); !error.empty()) {
            give_up_locked("cannot make the folder: " + error);
            return false;
        }
    }
    db_ = std::make_unique<Connection>();
    // SQLite's own mutex is left out because mutex_, or writing_ while a batch is written, already
    // keeps the connection to one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | (to_write ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (const int code = sqlite3_open_v2(path.c_str(), &db_->db, flags, nullptr); code != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before db_ is reset. The handle
        // is null only when SQLite could not allocate it, and then the code's general text serves.
        const std::string why = db_->db != nullptr ? sqlite3_errmsg(db_->db) : sqlite3_errstr(code);
        db_.reset();
        reading_ = false;
        give_up_locked("cannot open it: " + why);
        return false;
    }
    // is_damage() needs extended codes to tell a short read from other I/O errors.
    sqlite3_extended_result_codes(db_->db, 1);
    sqlite3_busy_timeout(db_->db, busy_wait_ms);
    // A power loss may lose the last batch, never the file's wholeness.
    sqlite3_exec(db_->db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Rows are read once, in order, and a batch writes a few pages: a small
    // page cache does, and a scan holds half a megabyte of pages, not two.
    sqlite3_exec(db_->db, "PRAGMA cache_size = -512", nullptr, nullptr, nullptr);
    state_ = State::open;
    reading_ = false;
    if (!check_locked() || !prepare_locked())
        return false;
    Statement mode;
    // The mode is asked for, not assumed: it is a property of the file, and the switch to WAL in
    // create_schema_locked() may not have taken effect.
    long_reads_ = mode.prepare(db_->db, "PRAGMA journal_mode") == SQLITE_OK && sqlite3_step(mode.get()) == SQLITE_ROW &&
                  text_of(mode.get(), 0) == "wal";
    return true;
}

// Decides from the file's two marks and its count of tables. All zero is a new file; a count above
// zero with no mark is another program's and is set aside. With our mark, version 2 is left
// untouched and the store turned off, version 0 is set aside, and version 1 is used.
bool FactStore::check_locked()
{
    std::int64_t numbers[3] = {0, 0, 0};
    const char* queries[3] = {"PRAGMA application_id", "PRAGMA user_version", "SELECT count(*) FROM sqlite_schema"};
    // The three are read in one transaction, so that a first run making the
    // schema at the same moment is seen either not at all or whole, never
    // as a file with tables but no mark of ours.
    if (const int code = sqlite3_exec(db_->db, "BEGIN", nullptr, nullptr, nullptr); code != SQLITE_OK) {
        fail_locked(code, "read");
        return false;
    }
    int code = SQLITE_ROW;
    // Each query must give a row for the next to run, so code ends as SQLITE_ROW only when all
    // three numbers were read.
    for (int i = 0; i < 3 && code == SQLITE_ROW; ++i) {
        Statement query;
        code = query.prepare(db_->db, queries[i]);
        if (code == SQLITE_OK)
            code = sqlite3_step(query.get());
        if (code == SQLITE_ROW)
            numbers[i] = sqlite3_column_int64(query.get(), 0);
    }
    // The transaction is ended on both paths: the journal mode cannot be changed, nor a new
    // transaction begun, inside an open one.
    sqlite3_exec(db_->db, code == SQLITE_ROW ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (code != SQLITE_ROW) {
        fail_locked(code, "read");
        return false;
    }
    const auto [id, version, tables] = numbers;
    if (id == 0 && version == 0 && tables == 0)
        return create_schema_locked(); // new, or empty: nothing to lose
    if (id != application_id) {
        set_aside_locked("not a qvrinfo cache");
        return false;
    }
    if (version > schema_version) {
        give_up_locked("made by a newer qvrinfo; left as it is");
        return false;
    }
    if (version < schema_version) {
        set_aside_locked("made by an older qvrinfo");
        return false;
    }
    return true;
}

bool FactStore::create_schema_locked()
{
    // Two first runs at once may both get here: the schema's statements
    // make nothing twice, and the lock makes one wait for the other.
    // Large pages, set while the file is still empty: a scan reads its
    // rows in a few dozen reads rather than in hundreds.
    sqlite3_exec(db_->db, "PRAGMA page_size = 65536", nullptr, nullptr, nullptr);
    // Has to follow the page size, which can no longer change once the file is in WAL mode.
    sqlite3_exec(db_->db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    const std::string script = std::string("BEGIN IMMEDIATE;") + schema +
                               "PRAGMA application_id = " + std::to_string(application_id) +
                               "; PRAGMA user_version = " + std::to_string(schema_version) + "; COMMIT;";
    if (const int code = sqlite3_exec(db_->db, script.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK) {
        // A statement that fails midway leaves the script's transaction open.
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        fail_locked(code, "write");
        return false;
    }
    return true;
}

bool FactStore::prepare_locked()
{
    const std::string find = std::string("SELECT ") + row_columns + " FROM files WHERE path = ?1";
    const std::pair<Statement*, const char*> statements[] = {
        {&db_->find, find.c_str()},
        {&db_->put, "INSERT OR REPLACE INTO files VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"},
        {&db_->use, "UPDATE files SET used_day = ?2 WHERE path = ?1"},
        {&db_->begin, "BEGIN IMMEDIATE"},
        {&db_->commit, "COMMIT"},
        {&db_->begin_read, "BEGIN"},
        {&db_->end_read, "COMMIT"},
    };
    // Preparing resolves the table names, so missing tables show up here and not at the first
    // lookup.
    for (const auto& [statement, sql] : statements) {
        if (const int code = statement->prepare(db_->db, sql); code != SQLITE_OK) {
            // Our file with our version and without our tables: damage.
            if ((code & 0xFF) == SQLITE_ERROR)
                set_aside_locked("damaged");
            else
                fail_locked(code, "read");
            return false;
        }
    }
    return true;
}

// Entered and left with the lock held; it is let go only around write_batch().
void FactStore::write_unlocked(std::unique_lock<std::mutex>& lock)
{
    if (pending_.empty() && seen_.empty())
        return;
    end_read_locked();
    if (!writes_off_ && (state_ == State::unopened || state_ == State::absent))
        open_locked(true);
    std::vector<StoreEntry> entries;
    std::vector<std::string> seen;
    // Taken out before the state is tested, so that entries which cannot be written are dropped
    // and not held until the end of the run.
    entries.swap(pending_);
    seen.swap(seen_);
    if (state_ != State::open || writes_off_)
        return;
    // The other workers go on reading, keeping and finding nothing while
    // the connection is ours.
    writing_ = true;
    lock.unlock();
    const WriteFailure failure = write_batch(entries, seen, today());
    lock.lock();
    writing_ = false;
    idle_.notify_all();
    // Judged only after the lock is back, since fail_locked() may destroy the connection and
    // changes the state.
    if (failure.code != SQLITE_OK)
        fail_locked(failure.code, "write");
}

FactStore::WriteFailure FactStore::write_batch(const std::vector<StoreEntry>& entries,
                                               const std::vector<std::string>& seen, std::int64_t day)
{
    int failed = SQLITE_OK;
    // SQLITE_DONE is the one success, as none of these statements returns rows. The reset readies
    // the statement for the next entry and releases its bindings.
    const auto step = [&](const Statement& statement) {
        const int code = sqlite3_step(statement.get());
        statement.reset();
        if (code != SQLITE_DONE)
            failed = code;
        return code == SQLITE_DONE;
    };
    const auto write_all = [&] {
        // BEGIN IMMEDIATE takes the write lock at once, so waiting for another process happens
        // here, before any row is sent.
        if (!step(db_->begin))
            return false;
        for (const StoreEntry& entry : entries) {
            sqlite3_stmt* put = db_->put.get();
            sqlite3_bind_blob(put, 1, entry.path.data(), static_cast<int>(entry.path.size()), SQLITE_STATIC);
            sqlite3_bind_int64(put, 2, as_column(entry.stamp.device));
            sqlite3_bind_int64(put, 3, as_column(entry.stamp.inode));
            sqlite3_bind_int64(put, 4, as_column(entry.stamp.size));
            sqlite3_bind_int64(put, 5, entry.stamp.modified);
            sqlite3_bind_int64(put, 6, entry.stamp.changed);
            sqlite3_bind_int64(put, 7, entry.read_at);
            sqlite3_bind_int64(put, 8, entry.verified ? 1 : 0);
            sqlite3_bind_int64(put, 9, day);
            sqlite3_bind_blob(put, 10, entry.value.data(), static_cast<int>(entry.value.size()), SQLITE_STATIC);
            // The check leaves out the day of use, which is why the update of used_day below need
            // not compute it anew.
            sqlite3_bind_int64(put, 11, check_of(entry.path, entry.stamp, entry.read_at, entry.verified, entry.value));
            if (!step(db_->put))
                return false;
        }
        // A path whose row another process has dropped matches nothing, and the update still
        // succeeds.
        for (const std::string& path : seen) {
            sqlite3_bind_blob(db_->use.get(), 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
            sqlite3_bind_int64(db_->use.get(), 2, day);
            if (!step(db_->use))
                return false;
        }
        return step(db_->commit);
    };
    if (!write_all()) {
        // A failed batch leaves nothing of itself.
        sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return {failed == SQLITE_OK ? SQLITE_ERROR : failed};
    }
    return {SQLITE_OK};
}

void FactStore::prune_locked(std::int64_t day)
{
    sqlite3* db = db_->db;
    Statement last;
    if (last.prepare(db, "SELECT number FROM facts WHERE name = 'pruned_day'") != SQLITE_OK)
        return;
    // The day is kept in the file, so several runs on one day prune once. A clock set back gives a
    // smaller day and skips the pruning too.
    if (sqlite3_step(last.get()) == SQLITE_ROW && sqlite3_column_int64(last.get(), 0) >= day)
        return;
    last.reset();
    // On day 20000, rows last used before day 19910 go first. If 200,150 remain with a bound of
    // 200,000, the 150 longest unused follow, ties broken by path. max(0, ...) matters because
    // SQLite takes a negative LIMIT as no limit and would delete every row. The day is recorded in
    // the same transaction, so a failed pruning is tried again.
    const std::string script =
        "BEGIN IMMEDIATE;"
        "DELETE FROM files WHERE used_day < " +
        std::to_string(day - unused_days) +
        ";"
        "DELETE FROM files WHERE path IN (SELECT path FROM files ORDER BY used_day, path LIMIT max(0, "
        "(SELECT count(*) FROM files) - " +
        std::to_string(settings_.entry_bound) +
        "));"
        "INSERT OR REPLACE INTO facts VALUES ('pruned_day', " +
        std::to_string(day) +
        ");"
        "COMMIT;";
    if (const int code = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        fail_locked(code, "write");
    }
}

// Sorts a failure into three outcomes: damage sets the file aside, a failed write leaves an open
// store readable, and the rest turns it off. doing is both printed and compared, so writers must
// pass exactly "write".
void FactStore::fail_locked(int code, std::string_view doing)
{
    if (is_damage(code)) {
        set_aside_locked("damaged");
        return;
    }
    const std::string why = std::string("cannot ") + std::string(doing) + " it: " + sqlite3_errstr(code);
    if (doing == "write" && state_ == State::open) {
        // What is there stays whole and is still read; this run adds nothing.
        writes_off_ = true;
        // Called with the store's lock held, here and in the two methods below, so a notice that
        // calls find(), keep() or flush() would deadlock.
        if (settings_.notice)
            settings_.notice("qvrinfo: " + system::escape_path(file()) + ": " + why +
                             "; going on without writing the cache");
        return;
    }
    give_up_locked(why);
}

void FactStore::set_aside_locked(std::string_view why)
{
    // After this db_ is null, so callers must be done with its statements and with views into its
    // rows.
    db_.reset();
    reading_ = false;
    loaded_trusted_ = false; // the rows read at once came from the same file
    const std::string path = file();
    const std::string aside = path + ".damaged";
    std::string line = "qvrinfo: " + system::escape_path(path) + ": " + std::string(why);
    // An earlier file set aside is not overwritten; the store stays off for this run instead.
    if (exists(aside)) {
        line += "; not used, and left as it is (" + system::escape_path(aside) + " is taken)";
        state_ = State::off;
    } else if (const std::string error = rename_aside(path, aside); !error.empty()) {
        line += "; not used, and cannot be set aside: " + error;
        state_ = State::off;
    } else {
        // Its journal goes with it: left here, it would be read into a new file.
        if (exists(path + "-wal"))
            rename_aside(path + "-wal", aside + "-wal");
        // SQLite rebuilds this index from the journal, so it need not be kept.
        remove_file(path + "-shm");
        line += "; set aside as " + system::escape_path(aside);
        // Absent and not off: the next batch may create a fresh file within the same run.
        state_ = State::absent;
    }
    if (settings_.notice)
        settings_.notice(line);
}

// For this store off is final: no method opens it again from that state.
void FactStore::give_up_locked(std::string_view why)
{
    db_.reset();
    reading_ = false;
    loaded_trusted_ = false; // the rows read at once came from the same file
    state_ = State::off;
    if (settings_.notice)
        settings_.notice("qvrinfo: " + system::escape_path(file()) + ": " + std::string(why) +
                         "; going on without the cache");
}

} // namespace qvr::cache
