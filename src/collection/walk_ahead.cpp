#include "collection/walk_ahead.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "system/path_parts.hpp"

namespace qvr::walk_ahead {

void join_path(std::string& path, const std::string& folder, const std::string& name)
{
    path = folder;
    if (!path.empty() && system::path_separators().find(path.back()) == std::string_view::npos)
        path.push_back(system::native_separator());
    path += name;
}

std::string join_path(const std::string& folder, const std::string& name)
{
    std::string path;
    join_path(path, folder, name);
    return path;
}

Listing sorted_listing(const ListFolder& list_folder, const std::string& path, bool follow_link)
{
    walk_platform::FolderListing listing = list_folder(path, follow_link);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return {.id = listing.id,
            .error = std::move(listing.error),
            .folder = std::make_shared<const Folder>(Folder{path, std::move(listing.entries)})};
}

namespace {

std::size_t listing_bytes(const Folder& folder)
{
    std::size_t bytes = sizeof(Folder) + folder.path.capacity() + folder.entries.capacity() * sizeof(FolderEntry);
    for (const FolderEntry& entry : folder.entries)
        bytes += entry.name.capacity() > std::string().capacity() ? entry.name.capacity() : 0;
    return bytes;
}

} // namespace

ListingsAhead::ListingsAhead(const ListFolder& list_folder, unsigned jobs, const AheadLimits& limits)
    // The walk's own thread lists too, whenever no other has started the
    // listing it needs.
    : list_folder_(list_folder), thread_count_(jobs - 1), held_limit_(limits.listings * jobs),
      bytes_limit_(limits.bytes * jobs), window_(limits.reach * jobs)
{
}

ListingsAhead::~ListingsAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    threads_.clear(); // joins
}

std::shared_ptr<ListingsAhead::Batch> ListingsAhead::batch_of(const std::shared_ptr<const Folder>& folder)
{
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < folder->entries.size(); ++i)
        if (folder->entries[i].kind == walk_platform::EntryKind::folder)
            slots.emplace_back().entry = i;
    if (slots.empty())
        return nullptr;
    return std::make_shared<Batch>(Batch{.folder = folder, .slots = std::move(slots), .taken = 0, .dropped = false});
}

void ListingsAhead::entered(const std::shared_ptr<const Folder>& folder)
{
    std::shared_ptr<Batch> batch = std::move(last_below_);
    last_below_.reset();
    if (!batch)
        batch = batch_of(folder); // listed by the walk itself
    if (!batch)
        return;
    bool wake = false;
    bool start = false;
    {
        const std::lock_guard lock(mutex_);
        batches_.push_back(std::move(batch));
        wake = wake_one();
        start = !wake && start_one();
    }
    if (start)
        start_thread();
    else if (wake)
        work_.notify_one();
}

bool ListingsAhead::wake_one() { return idle_ > 0 && next_to_list().slot != nullptr; }

bool ListingsAhead::start_one()
{
    return !no_more_threads_ && threads_.size() < thread_count_ && idle_ == 0 && next_to_list().slot != nullptr;
}

void ListingsAhead::passed_over()
{
    if (!last_below_)
        return;
    const std::lock_guard lock(mutex_);
    drop(last_below_);
    last_below_.reset();
}

void ListingsAhead::drop(const std::shared_ptr<Batch>& batch)
{
    // A listing in the making is let go by its thread when it is made.
    std::vector<Batch*> below{batch.get()};
    while (!below.empty()) {
        Batch* next = below.back();
        below.pop_back();
        next->dropped = true;
        for (const Slot& slot : next->slots) {
            if (slot.state != SlotState::listed)
                continue;
            --held_;
            if (!slot.made)
                continue;
            held_bytes_ -= slot.made->bytes;
            if (slot.made->below)
                below.push_back(slot.made->below.get());
        }
    }
}

void ListingsAhead::start_thread()
{
    try {
        threads_.emplace_back([this] { list_ahead(); });
    } catch (const std::system_error&) {
        no_more_threads_ = true; // those that started, and the walk, list the rest
    }
}

ListingsAhead::Work ListingsAhead::next_to_list(std::size_t skip)
{
    if (held_ >= held_limit_ || held_bytes_ >= bytes_limit_)
        return {};
    // The first waiting slot within the window, in walk order: a made
    // listing's subfolders come before the slots after it. The walk's very
    // next one is left to the walk, which would otherwise wait for a
    // thread to list what it can list itself in that time.
    std::size_t seen = 0;
    for (auto top = batches_.rbegin(); top != batches_.rend() && seen < window_; ++top) {
        trail_.clear();
        trail_.emplace_back(&*top, (*top)->taken);
        while (!trail_.empty() && seen < window_) {
            auto& [batch, index] = trail_.back();
            if (index == (*batch)->slots.size()) {
                trail_.pop_back();
                continue;
            }
            Slot& slot = (*batch)->slots[index++];
            ++seen;
            if (slot.state == SlotState::waiting && seen > 1 && skip-- == 0)
                return {*batch, &slot};
            if (slot.state == SlotState::listed && slot.made && slot.made->below)
                trail_.emplace_back(&slot.made->below, 0);
        }
    }
    return {};
}

void ListingsAhead::list_ahead()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        Work work;
        while (!stopping_ && (work = next_to_list()).slot == nullptr) {
            ++idle_;
            work_.wait(lock);
            --idle_;
        }
        if (stopping_)
            return;
        work.slot->state = SlotState::listing;
        ++held_;
        ++working_;
        const bool wake = wake_one();
        lock.unlock();
        if (wake)
            work_.notify_one();
        // The folder is shared and never changed: read without the mutex.
        std::unique_ptr<Made> made;
        std::exception_ptr failure;
        try {
            const Folder& folder = *work.batch->folder;
            made = std::make_unique<Made>();
            made->listing =
                sorted_listing(list_folder_, join_path(folder.path, folder.entries[work.slot->entry].name), false);
            made->below = batch_of(made->listing.folder);
            made->bytes = listing_bytes(*made->listing.folder);
        } catch (...) {
            failure = std::current_exception();
            made.reset();
        }
        lock.lock();
        --working_;
        if (work.batch->dropped) {
            --held_;
            continue;
        }
        held_bytes_ += made ? made->bytes : 0;
        work.slot->made = std::move(made);
        work.slot->failure = failure;
        work.slot->state = SlotState::listed;
        ++made_;
        // The walk is woken for the listing it waits on, or to start a
        // thread while it waits; not for every one.
        if (work.slot == awaited_ || (awaited_ != nullptr && walk_would_start_))
            listed_.notify_one();
    }
}

Listing ListingsAhead::take(const std::string& path)
{
    std::unique_lock lock(mutex_);
    if (last_below_) { // the walk neither entered nor passed over the last
        drop(last_below_);
        last_below_.reset();
    }
    const std::shared_ptr<Batch> batch = batches_.back(); // kept while its slot is used
    Slot& slot = batch->slots[batch->taken];
    Listing listing;
    std::exception_ptr failure;
    if (slot.state == SlotState::waiting) {
        slot.state = SlotState::listing; // by the walk: no thread may start it
        lock.unlock();
        listing = sorted_listing(list_folder_, path, false);
        lock.lock();
    } else {
        while (slot.state != SlotState::listed) {
            // Time the walk would spend waiting starts a thread for the next.
            if (start_one()) {
                lock.unlock();
                start_thread();
                lock.lock();
                continue;
            }
            // A small folder is listed sooner than a sleep and a wake take.
            const std::size_t made = made_.load();
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + spin_before_sleep;
            while (made_.load() == made && std::chrono::steady_clock::now() < until) {
            }
            lock.lock();
            if (slot.state != SlotState::listed && made_.load() == made) {
                awaited_ = &slot;
                walk_would_start_ = !no_more_threads_ && threads_.size() < thread_count_;
                listed_.wait(lock);
                awaited_ = nullptr;
            }
        }
        --held_;
        failure = slot.failure;
        if (slot.made) {
            held_bytes_ -= slot.made->bytes;
            listing = std::move(slot.made->listing);
            last_below_ = std::move(slot.made->below);
            slot.made.reset();
        }
    }
    slot.state = SlotState::taken;
    if (++batch->taken == batch->slots.size())
        batches_.pop_back();
    // Room for one more listing, one place further on: a thread at work
    // takes it when it is done, and idle ones are woken when half the reach
    // ahead waits, so that a wake is paid for many listings.
    const bool wake = working_ == 0 && idle_ > 0 && next_to_list(window_ / 2).slot != nullptr;
    const bool start = !wake && start_one();
    lock.unlock();
    if (start)
        start_thread();
    else if (wake)
        work_.notify_one();
    if (failure)
        std::rethrow_exception(failure);
    return listing;
}

} // namespace qvr::walk_ahead
