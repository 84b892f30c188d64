// The read through the cache on real files: an unchanged file comes from
// the cache without a byte read, and each way a file can change under its
// name makes it read again, whatever its times say.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "cache/cache_fixture.hpp"
#include "cache/cache_platform.hpp"
#include "cache/cached_read.hpp"
#include "cache/file_stamp.hpp"
#include "cache/report_fields.hpp"
#include "support/collection_fixture.hpp"

namespace {

using qvr::cache::CachedReader;
using qvr::cache::ReadKind;
using qvr::images::DigestRequest;
using qvr::test::Bytes;

// Reads real files, whose times come from the system, so the clock here is the system's plus an
// offset and not the fixed one of CacheFixture. Store file and notices remain those of the base
// class.
class CachedRead : public qvr::test::CacheFixture {
protected:
    CachedRead()
    {
        tree_.folder("c");
        tree_.folder("other");
        // A run a minute after the files were made: the times are past the tick.
        clock_offset_ = 60 * qvr::test::ns_per_second;
    }

    qvr::cache::StoreSettings reader_settings() const
    {
        auto mine = settings();
        // The offset is looked up at each call, so a test can move the clock between two reads by
        // setting clock_offset_.
        mine.clock = [this] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   clock_offset_;
        };
        return mine;
    }

    // As a scan reads a file its walk found, at the size it saw.
    qvr::images::FileReport read(const std::string& relative, const std::optional<DigestRequest>& digests = {})
    {
        // A new reader for each call, as in a new run: a read of 0 bytes then shows that the facts
        // came from the store's file and not from a reader's memory.
        CachedReader reader(reader_settings());
        return reader.identify(tree_.path(relative), ReadKind::regular, seen_size(relative), work_, nullptr, digests);
    }

    qvr::images::FileReport read_uncached(const std::string& relative, const std::optional<DigestRequest>& digests = {})
    {
        // The same arguments without a store. It gives the report that a cached one is measured
        // against, and leaves the cache as it was.
        return qvr::cache::identify_uncached(tree_.path(relative), ReadKind::regular, seen_size(relative), work_,
                                             digests);
    }

    std::uint64_t seen_size(const std::string& relative) const
    {
        // With an error code, a missing file gives size 0 here instead of an exception, and the
        // failure is left for the read to report.
        std::error_code error;
        const auto size = std::filesystem::file_size(qvr::test::file_path(tree_.path(relative)), error);
        return error ? 0 : size;
    }

    std::int64_t clock_offset_ = 0;
    qvr::images::WorkBuffer work_;
};

// Rewrites the file in place: the same file, new bytes.
void write_bytes_at(const std::string& path, const Bytes& bytes)
{
    // Truncating keeps the inode, so the file's identity stays and its times and bytes change.
    // Replacing it would test another case.
    std::ofstream out(qvr::test::file_path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Two images of one size and other content: release 572 and release 573.
Bytes first_image() { return qvr::test::zip_of("m.z64", qvr::test::release_image(0)); }
// The equal size matters: with another size, the stamp would give the change away before its times
// were compared.
Bytes second_image() { return qvr::test::zip_of("m.z64", qvr::test::release_image(1)); }

// Until the file system's clock has moved on from the file's change time,
// so that a change now gives it another one.
void wait_for_the_next_tick(const std::string& path)
{
    // The probe lies beside the file, so the same file system's clock stamps both. Each round
    // writes it anew and compares its change time with the file's. After 500 rounds of at least 5
    // ms the wait ends without a word.
    const auto before = qvr::cache::stamp_of(path);
    for (int tries = 0; tries < 500; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string probe = path + ".tick";
        write_bytes_at(probe, {1});
        const auto now = qvr::cache::stamp_of(probe);
        std::filesystem::remove(qvr::test::file_path(probe));
        if (before && now && now->changed > before->changed)
            return;
    }
}

TEST_F(CachedRead, AnUnchangedFileComesFromTheCacheWithoutAByteRead)
{
    qvr::test::write_bytes(tree_, "c/Nil-nj2k.zip", first_image());
    const auto first = read("c/Nil-nj2k.zip");
    EXPECT_GT(first.bytes_read, 0U);
    const auto second = read("c/Nil-nj2k.zip");
    EXPECT_EQ(second.bytes_read, 0U) << "taken from the cache";
    // Equal although the byte counts differ, since report_fields leaves those out.
    EXPECT_EQ(qvr::test::report_fields(second), qvr::test::report_fields(first));
    EXPECT_TRUE(notices_.empty());
}

TEST_F(CachedRead, EachWayAFileChangesMakesItReadAgain)
{
    struct Change {
        const char* what;
        std::function<void(const qvr::test::TempTree&, const std::string&)> change;
    };
    const Change changes[] = {
        {"new content of the same size, the modification time put back",
         [](const qvr::test::TempTree&, const std::string& path) {
             // Taken before the rewrite and put back after it, so size, inode and modification
             // time all match the kept stamp. What still differs is the change time, which a
             // program can't set back, and the wait makes sure that it has moved on.
             const auto modified = std::filesystem::last_write_time(qvr::test::file_path(path));
             wait_for_the_next_tick(path);
             write_bytes_at(path, second_image());
             std::filesystem::last_write_time(qvr::test::file_path(path), modified);
         }},
        {"replaced by another file under its name",
         [](const qvr::test::TempTree& tree, const std::string& path) {
             // Written elsewhere and renamed over the old file, so the name now leads to another
             // file while the entry kept for the first one is still in the store.
             qvr::test::write_bytes(tree, "other/new.zip", second_image());
             std::filesystem::rename(qvr::test::file_path(tree.path("other/new.zip")), qvr::test::file_path(path));
         }},
        {"moved in from another folder, where it was read before",
         [this](const qvr::test::TempTree& tree, const std::string& path) {
             qvr::test::write_bytes(tree, "other/moved.zip", second_image());
             // This reading leaves an entry under the old path. After the rename that entry must
             // not answer for the new name, nor may the one kept for the file that was there
             // before.
             CachedReader reader(reader_settings());
             qvr::images::WorkBuffer work;
             (void)reader.identify(tree.path("other/moved.zip"), ReadKind::regular, second_image().size(), work);
             std::filesystem::rename(qvr::test::file_path(tree.path("other/moved.zip")), qvr::test::file_path(path));
         }},
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].what);
        // Each change gets a file of its own, so no entry from an earlier case can answer.
        const std::string name = "c/game" + std::to_string(i) + ".zip";
        qvr::test::write_bytes(tree_, name, first_image());
        ASSERT_GT(read(name).bytes_read, 0U);
        // Shows that the entry was really kept. Without this, the read after the change would
        // prove nothing.
        ASSERT_EQ(read(name).bytes_read, 0U) << "kept";

        changes[i].change(tree_, tree_.path(name));
        const auto again = read(name);
        EXPECT_GT(again.bytes_read, 0U) << "read again";
        // Bytes being read is not enough: the report must also be that of the new content and not
        // of the old entry.
        EXPECT_EQ(qvr::test::report_fields(again), qvr::test::report_fields(read_uncached(name)));
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(notices_.empty()) << notices_.front();
}

TEST_F(CachedRead, AFileReadWithinATickOfItsTimesIsReadAgainNextTime)
{
    // With no offset, the clock stands within a tick of the file's times. The stamp can't yet
    // vouch for the content, so neither of the two reads is kept.
    clock_offset_ = 0; // the run right after the file was written
    qvr::test::write_bytes(tree_, "c/fresh.zip", first_image());
    EXPECT_GT(read("c/fresh.zip").bytes_read, 0U);
    EXPECT_GT(read("c/fresh.zip").bytes_read, 0U) << "a write in the same tick would have left the stamp";
    // The file is the same, and only the clock has moved. The next read still finds nothing in the
    // store, keeps what it reads, and the one after it is answered with 0 bytes.
    clock_offset_ = 60 * qvr::test::ns_per_second;
    EXPECT_GT(read("c/fresh.zip").bytes_read, 0U) << "kept now, with the times past the tick";
    EXPECT_EQ(read("c/fresh.zip").bytes_read, 0U);
}

TEST_F(CachedRead, AStampTheWalkTookIsHeldToTheFileAsItIsRead)
{
    qvr::test::write_bytes(tree_, "c/walked.zip", first_image());
    const std::string path = tree_.path("c/walked.zip");
    const auto now = qvr::cache::stamp_of(path);
    ASSERT_TRUE(now.has_value());
    auto stale = *now;
    // One second off is enough, and the file itself is never touched in this test: the stamps
    // alone decide.
    stale.modified -= qvr::test::ns_per_second; // the walk saw the file before its last change
    const auto read_with = [&](const qvr::cache::FileStamp& seen) {
        CachedReader reader(reader_settings());
        return reader.identify(path, ReadKind::regular, now->size, work_, &seen);
    };
    EXPECT_GT(read_with(stale).bytes_read, 0U);
    EXPECT_GT(read_with(stale).bytes_read, 0U) << "what was read under a stale stamp is not kept";
    // Also shows that the two stale reads left nothing under the file's true stamp, or this one
    // would have read 0 bytes.
    EXPECT_GT(read_with(*now).bytes_read, 0U);
    EXPECT_EQ(read_with(*now).bytes_read, 0U) << "kept under the stamp it was read with";
}

TEST_F(CachedRead, WhatCouldNotBeReadIsNeverKept)
{
    // A folder read as a regular file fails although its name exists, and the missing file fails
    // because its name doesn't.
    tree_.folder("c/folder");
    for (const char* name : {"c/missing.zip", "c/folder"}) {
        SCOPED_TRACE(name);
        const auto first = read(name);
        EXPECT_EQ(first.outcome, qvr::images::FileOutcome::unreadable);
        EXPECT_EQ(qvr::test::report_fields(read(name)), qvr::test::report_fields(first));
    }
    // Four readers have run by now, two for each name, and none of them made the store's file.
    EXPECT_FALSE(qvr::cache::exists(store_file())) << "nothing to keep, nothing written";
}

} // namespace

// The ways a scan or identify reads a file: plain, for a DAT's CRC-32
// (the archive's directory trusted), for a DAT with the header facts, and
// with every byte checked, with and without SHA-256.
struct Way {
    const char* name;
    // Empty when no digests are asked for, which is not the same as a request with all its flags
    // false.
    std::optional<DigestRequest> digests;
};
// The order matters to the tests that walk this list and expect bytes to be read each time. A
// fuller entry answers a lesser request: were "verify" ahead of "dat with facts", the latter would
// be taken from the cache and read 0 bytes. A new way belongs after those it could answer.
const Way ways[] = {
    {"plain", std::nullopt},
    {"dat", DigestRequest{.verify = false, .sha256 = false, .image_facts = false}},
    {"dat with facts", DigestRequest{.verify = false, .sha256 = false, .image_facts = true}},
    {"verify", DigestRequest{.verify = true, .sha256 = false, .image_facts = true}},
    {"verify with sha256", DigestRequest{.verify = true, .sha256 = true, .image_facts = true}},
};

TEST_F(CachedRead, EachWayOfReadingIsKeptBesideTheOthersAndGivesWhatAFreshReadGives)
{
    qvr::test::write_bytes(tree_, "c/zipped.zip", first_image());
    // The bare file has no archive directory to take a CRC-32 from, and its swapped bytes make the
    // as-stored digest differ from the big-endian one.
    qvr::test::write_bytes(tree_, "c/swapped.v64",
                           qvr::test::release_image(1, qvr::test::checked_end, qvr::test::Order::byte_swapped));
    for (const char* file : {"c/zipped.zip", "c/swapped.v64"}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(file) + ", " + way.name);
            // Read past the cache, so it leaves no entry, and the read after it must still go to
            // the file.
            const auto fresh = read_uncached(file, way.digests);
            const auto first = read(file, way.digests);
            EXPECT_GT(first.bytes_read, 0U) << "no earlier reading of this way answers it";
            const auto second = read(file, way.digests);
            EXPECT_EQ(second.bytes_read, 0U) << "taken from the cache";
            EXPECT_EQ(qvr::test::report_fields(second), qvr::test::report_fields(fresh));
            EXPECT_EQ(qvr::test::report_fields(first), qvr::test::report_fields(fresh));
        }
        // Each reading of the file stayed beside the ones kept after it.
        for (const Way& way : ways) {
            // A second round once all five ways are kept: had a later one replaced an earlier one,
            // that way would read bytes here.
            SCOPED_TRACE(std::string(file) + ", again " + way.name);
            const auto again = read(file, way.digests);
            EXPECT_EQ(again.bytes_read, 0U);
            EXPECT_EQ(qvr::test::report_fields(again), qvr::test::report_fields(read_uncached(file, way.digests)));
        }
    }
    EXPECT_TRUE(notices_.empty());
}

TEST_F(CachedRead, AReadWithoutEveryByteCheckedNeverAnswersAVerifiedOne)
{
    qvr::test::write_bytes(tree_, "c/zipped.zip", first_image());
    const DigestRequest dat{.verify = false, .sha256 = false, .image_facts = true};
    // Differs from the request above in verify alone, so nothing else can be the reason for the
    // second read.
    const DigestRequest verify{.verify = true, .sha256 = false, .image_facts = true};
    EXPECT_GT(read("c/zipped.zip", dat).bytes_read, 0U);
    const auto verified = read("c/zipped.zip", verify);
    EXPECT_GT(verified.bytes_read, 0U) << "read again, every byte checked";
    ASSERT_EQ(verified.images.size(), 1U);
    ASSERT_TRUE(verified.images[0].digests);
    // The MD5 marks the fuller reading.
    EXPECT_TRUE(verified.images[0].digests->big_endian.md5);
    EXPECT_EQ(qvr::test::report_fields(read("c/zipped.zip", verify)), qvr::test::report_fields(verified));
    // The fuller entry still answers the lesser request as it was read.
    const auto lesser = read("c/zipped.zip", dat);
    EXPECT_EQ(lesser.bytes_read, 0U);
    // The answer must be cut down to the request. Digests left over from the verified entry would
    // show, since report_fields prints which of them are present.
    EXPECT_EQ(qvr::test::report_fields(lesser), qvr::test::report_fields(read_uncached("c/zipped.zip", dat)));
}

TEST_F(CachedRead, AnEntryTakenFromTheArchivesDirectoryNeverAnswersForTheHeaderFacts)
{
    qvr::test::write_bytes(tree_, "c/zipped.zip", first_image());
    const DigestRequest directory_only{.verify = false, .sha256 = false, .image_facts = false};
    const auto fast = read("c/zipped.zip", directory_only);
    ASSERT_EQ(fast.images.size(), 1U);
    ASSERT_TRUE(fast.images[0].digests);
    // A condition for the rest: had the image been read in full here, the entry would hold the
    // header facts and the loop below would test nothing.
    ASSERT_TRUE(fast.images[0].digests->from_directory) << "the fixture must take the fast path";
    EXPECT_FALSE(fast.images[0].title) << "no header read";
    for (const Way& way : ways) {
        // Leaves out "dat", which asks for no header facts and which the entry may answer. "plain"
        // has no request at all and stays in, so four ways are tried.
        if (way.digests && !way.digests->image_facts)
            continue;
        SCOPED_TRACE(way.name);
        const auto full = read("c/zipped.zip", way.digests);
        // The entry from the directory has no title to give, so the file must be read. The entries
        // kept in earlier rounds don't answer either, as each way asks for something they lack.
        EXPECT_GT(full.bytes_read, 0U);
        ASSERT_EQ(full.images.size(), 1U);
        EXPECT_TRUE(full.images[0].title) << "the header read";
    }
}
