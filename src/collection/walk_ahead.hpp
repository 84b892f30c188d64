#pragma once
// Folder listings made ahead of the walk on other threads and handed to it
// in the walk's own order, so that a walk on many cores gives what a walk
// on one gives. The walk still decides everything (what is walked, what is
// walked once); the threads only list the folders it will reach next, and
// the subfolders of those, a bounded way ahead.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "collection/walk.hpp"
#include "collection/walk_platform.hpp"

namespace qvr::walk_ahead {

using walk_platform::FileId;
using walk_platform::FolderEntry;

// Lists one folder as walk_platform::list_folder does; called on several
// threads at once, so it must be safe to.
using ListFolder = std::function<walk_platform::FolderListing(const std::string& path, bool follow_link)>;

// How far the threads list ahead of the walk, each figure per job: what
// bounds the memory of listing ahead.
struct AheadLimits {
    // Listings in the making, or made and not yet taken by the walk.
    std::size_t listings = 16;
    // Bytes of listings made and not yet taken, so that a few large folders
    // hold no more than many small ones.
    std::size_t bytes = 256 * 1024;
    // Places in walk order ahead of the walk within which threads list:
    // beyond it a listing would wait long for the walk.
    std::size_t reach = 8;
};
// How long the walk looks for the listing it waits on before it sleeps.
inline constexpr std::chrono::microseconds spin_before_sleep{20};

// A folder's path and its entries in the byte order of their names; shared
// by the walk and the threads listing its subfolders, and never changed.
struct Folder {
    std::string path;
    std::vector<FolderEntry> entries;
};

struct Listing {
    FileId id;
    std::string error;                    // empty when the folder was read whole
    std::shared_ptr<const Folder> folder; // never null; the entries read before an error
};

// `folder`, a separator unless it ends in one, and `name`, into `path`,
// whose buffer is kept: the walk joins one path per file.
void join_path(std::string& path, const std::string& folder, const std::string& name);
std::string join_path(const std::string& folder, const std::string& name);

Listing sorted_listing(const ListFolder& list_folder, const std::string& path, bool follow_link);

class ListingsAhead {
public:
    // Starts no thread until there are listings to make ahead, and one at
    // a time as they are more than the threads.
    ListingsAhead(const ListFolder& list_folder, unsigned jobs, const AheadLimits& limits);
    // Stops the threads and waits for them: none outlives the walk.
    ~ListingsAhead();
    ListingsAhead(const ListingsAhead&) = delete;
    ListingsAhead& operator=(const ListingsAhead&) = delete;

    // The walk entered `folder` (the last one taken, or one it listed
    // itself): its subfolders are the next listings it takes, in order.
    void entered(const std::shared_ptr<const Folder>& folder);
    // The walk passed over the folder taken last (walked already): what
    // was listed below it is dropped.
    void passed_over();
    // The listing of the next subfolder in walk order, at `path`: made by a
    // thread, or here if none has started it. What the listing threw is
    // thrown here, where the walk would have met it.
    Listing take(const std::string& path);

private:
    enum class SlotState { waiting, listing, listed, taken };
    struct Batch;
    struct Made {
        Listing listing;
        std::shared_ptr<Batch> below; // its subfolders, to list ahead too
        std::size_t bytes = 0;        // about what the listing holds
    };
    // One subfolder's listing, from wanted to taken.
    struct Slot {
        std::size_t entry = 0; // in the folder's entries
        SlotState state = SlotState::waiting;
        std::unique_ptr<Made> made;
        std::exception_ptr failure; // what the listing threw instead
    };
    // The subfolders of one folder, in walk order, the first `taken` gone.
    struct Batch {
        std::shared_ptr<const Folder> folder;
        std::vector<Slot> slots;
        std::size_t taken = 0;
        bool dropped = false; // passed over by the walk: its listings are not wanted
    };
    struct Work {
        std::shared_ptr<Batch> batch; // kept alive while listed, even if dropped
        Slot* slot = nullptr;
    };

    static std::shared_ptr<Batch> batch_of(const std::shared_ptr<const Folder>& folder);
    // The first listing for a thread to make, or with `skip` the one after
    // that many more, within the reach ahead; with the mutex held.
    Work next_to_list(std::size_t skip = 0);
    // Whether an idle thread should be woken, with the mutex held. Waking a
    // thread costs the waker about what a listing does (an interrupt to
    // wake its core), so the walk wakes one only when none is at work, and
    // each thread woken wakes the next while there is work for it.
    bool wake_one();
    // Whether the walk should start one more thread, on the walk's thread
    // with the mutex held: when listings wait that no thread is free for;
    // so a walk needing few threads starts few.
    bool start_one();
    void list_ahead(); // a listing thread's loop
    void start_thread();
    void drop(const std::shared_ptr<Batch>& batch); // with the mutex held

    const ListFolder& list_folder_;
    const std::size_t thread_count_;
    const std::size_t held_limit_;
    const std::size_t bytes_limit_;
    const std::size_t window_;

    std::mutex mutex_;               // guards all below but the walk thread's own
    std::condition_variable work_;   // the threads wait for a listing to make
    std::condition_variable listed_; // the walk waits for one made
    // Entered folders with subfolders not yet taken; the back batch holds
    // the next listing taken, and a made listing's own batch comes right
    // after it in walk order.
    std::deque<std::shared_ptr<Batch>> batches_;
    std::size_t held_ = 0;       // listings in the making or made, not taken
    std::size_t held_bytes_ = 0; // of those made
    std::size_t idle_ = 0;       // threads waiting for a listing to make
    std::size_t working_ = 0;    // threads making one
    // Listings made, counted: the walk looks at it for a moment before it
    // sleeps, without the mutex.
    std::atomic<std::size_t> made_{0};
    const Slot* awaited_ = nullptr; // the listing the walk sleeps on
    bool walk_would_start_ = false; // a thread, while it sleeps
    bool stopping_ = false;
    // The search's trail through batches below batches below, kept to reuse.
    std::vector<std::pair<const std::shared_ptr<Batch>*, std::size_t>> trail_;

    // The walk thread's own.
    std::shared_ptr<Batch> last_below_; // below the listing taken last
    std::vector<std::jthread> threads_;
    bool no_more_threads_ = false; // the system would start no more
};

} // namespace qvr::walk_ahead

namespace qvr {

// walk_paths with the folders listed by `list_folder`: the tests' way to
// put faults where a real file system would rarely give them.
WalkResult walk_paths_with(std::span<const std::string> paths, unsigned jobs, const walk_ahead::ListFolder& list_folder,
                           const WalkObserver& observer = {}, const walk_ahead::AheadLimits& limits = {});

} // namespace qvr
