// The kept form of a file's report: every report the reader gives comes
// back field for field, the catalogue's facts are worked out again for the
// name it is read back under, and bytes that are not a whole kept report
// are refused, never half read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cache/kept_facts.hpp"
#include "cache/kept_readings.hpp"
#include "cache/report_fields.hpp"
#include "cache/tagged_fields.hpp"
#include "support/collection_fixture.hpp"
#include "support/identify_helpers.hpp"

namespace {

using qvr::cache::decode_facts;
using qvr::cache::encode_facts;
using qvr::test::Bytes;
using qvr::test::Order;

// Takes reports from made-up images and archives through encode_facts and decode_facts and
// compares what comes back with what went in. read_cases supplies the inputs for the tests that
// sweep over many kinds of file, and the other tests build one image or archive of their own. The
// later tests go down a layer at a time, first to encode_readings, which holds several kept
// reports with their ways, then to the FieldWriter and FieldReader that write and read tagged
// fields. Bytes are damaged by cutting them, by changing the format byte in front, or by writing
// fields by hand.
struct ReadCase {
    const char* what;
    const char* name;
    Bytes bytes;
};

// Builds the inputs afresh on each call, so a test may call it more than once. The name in each
// case is given both to the reader and to decode_facts, because a report depends on the name as
// well as on the bytes.
std::vector<ReadCase> read_cases()
{
    using qvr::test::build_image;
    using qvr::test::build_zip;
    using qvr::test::release_image;
    using qvr::test::zip_of;
    const auto image = [](Order order, std::uint16_t chip, std::size_t size, std::uint32_t seed) {
        qvr::test::ImageRecipe recipe;
        recipe.order = order;
        recipe.chip = chip;
        recipe.size = size;
        recipe.seed = seed;
        return build_image(recipe);
    };
    Bytes boot_code_order = image(Order::big_endian, 6102, qvr::test::checked_end, 5);
    for (std::size_t i = 0; i < 4; ++i)
        boot_code_order[i] = 0; // no order's marker: the boot code tells it
    // Half of a zip lacks its end, where the format puts the directory of members, so the case is
    // an archive that cannot be listed in the usual way.
    Bytes damaged = zip_of("m.z64", release_image(0));
    damaged.resize(damaged.size() / 2);
    return {
        {"big-endian release, renamed", "a.z64", release_image(0)},
        {"byte-swapped release", "b.v64", release_image(1, qvr::test::checked_end, Order::byte_swapped)},
        {"little-endian, intact, no release", "c.n64", image(Order::little_endian, 6102, qvr::test::checked_end, 9)},
        {"too short to check", "d.z64", release_image(2, 0x2000)},
        {"unknown boot chip", "e.z64", image(Order::big_endian, 0, qvr::test::checked_end, 1)},
        {"length that does not fit", "f.v64", image(Order::byte_swapped, 6102, 0x2001, 1)},
        {"archive of two images, renamed", "two.zip",
         build_zip({{.name = "x.z64", .data = release_image(3)}, {.name = "y\x1b.v64", .data = build_image({})}})},
        {"archive under its release's name", "Nil-nj2k.zip", zip_of("nj2k.z64", release_image(0))},
        {"encrypted member", "enc.zip", build_zip({{.name = "m.z64", .data = build_image({}), .encrypted = true}})},
        {"damaged archive", "broken.zip", damaged},
        {"order told by the boot code", "g.bin", boot_code_order},
        {"no image", "readme.txt", Bytes{'h', 'i', '\n'}},
        {"empty", "empty", Bytes{}},
        {"archive without an image", "docs.zip", zip_of("readme.txt", Bytes{'h', 'i'})},
    };
}

TEST(KeptFacts, EveryReportComesBackFieldForField)
{
    for (const ReadCase& read : read_cases()) {
        SCOPED_TRACE(read.what);
        const qvr::images::FileReport report = qvr::test::identify_bytes(read.bytes, read.name);
        // Decoding under the name the report was read with keeps the facts that depend on the name
        // equal on both sides. A difference then comes from the kept form alone.
        const auto back = decode_facts(encode_facts(report), read.name);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(qvr::test::report_fields(*back), qvr::test::report_fields(report));
        // This count is checked apart from the other fields because it must be 0 after decoding,
        // however many bytes the first reading took.
        EXPECT_EQ(back->bytes_read, 0U); // nothing was read to give it
    }
    // The cases hold what they say: an order the boot code told.
    const auto cases = read_cases();
    // The name is a const char*, so it is wrapped in a string_view to compare the characters; a
    // plain == would compare two pointers.
    const auto by_boot_code = std::find_if(cases.begin(), cases.end(),
                                           [](const ReadCase& read) { return std::string_view(read.name) == "g.bin"; });
    ASSERT_NE(by_boot_code, cases.end());
    const auto told = qvr::test::identify_bytes(by_boot_code->bytes, "g.bin");
    ASSERT_EQ(told.images.size(), 1U);
    EXPECT_TRUE(told.images[0].order_by_boot_code);
}

TEST(KeptFacts, DigestsInBothFormsComeBack)
{
    // Both flags matter below: the loop demands a SHA-256 for each image that has digests.
    qvr::images::DigestRequest every_hash;
    every_hash.verify = true;
    every_hash.sha256 = true;
    // Counts the images whose digests were compared. Without the check on it at the end, the test
    // would pass even if no report carried digests and the loop skipped them all.
    std::size_t with_digests = 0;
    for (const ReadCase& read : read_cases()) {
        SCOPED_TRACE(read.what);
        const auto report = qvr::test::identify_bytes(read.bytes, read.name, qvr::system::MemorySource::Mode::seekable,
                                                      SIZE_MAX, every_hash);
        const auto back = decode_facts(encode_facts(report), read.name);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->images.size(), report.images.size());
        for (std::size_t i = 0; i < report.images.size(); ++i) {
            const auto& want = report.images[i].digests;
            const auto& got = back->images[i].digests;
            ASSERT_EQ(got.has_value(), want.has_value());
            // The two sides already agree on whether there are digests, so an image without them
            // has nothing more to compare.
            if (!want)
                continue;
            // Each pair holds the decoded digest first and the one from the reading second, once
            // for the big-endian form and once for the form as stored.
            for (const auto& [kept, read_digest] :
                 {std::pair{got->big_endian, want->big_endian}, std::pair{got->as_stored, want->as_stored}}) {
                EXPECT_EQ(kept.size, read_digest.size);
                EXPECT_EQ(kept.crc32, read_digest.crc32);
                EXPECT_EQ(kept.md5, read_digest.md5);
                EXPECT_EQ(kept.sha1, read_digest.sha1);
                EXPECT_EQ(kept.sha256, read_digest.sha256);
            }
            EXPECT_EQ(got->from_directory, want->from_directory);
            EXPECT_TRUE(want->big_endian.sha256.has_value());
            ++with_digests;
        }
    }
    EXPECT_GT(with_digests, 5U);
}

TEST(KeptFacts, TheCatalogueFactsFollowTheNameReadBackUnder)
{
    const Bytes zip = qvr::test::zip_of("nj2k.z64", qvr::test::release_image(0));
    const auto kept = encode_facts(qvr::test::identify_bytes(zip, "Nil-nj2k.zip"));
    // Only the folder in front differs from the name the archive was read under, and that must not
    // count as a renaming.
    const auto same = decode_facts(kept, "/x/Nil-nj2k.zip");
    const auto other = decode_facts(kept, "/x/copy.zip");
    ASSERT_TRUE(same && other);
    EXPECT_FALSE(same->images.at(0).renamed);
    // The same kept bytes give the opposite answer here, so the flag has to be worked out from the
    // name given to decode_facts and not taken from the bytes.
    EXPECT_TRUE(other->images.at(0).renamed);
    EXPECT_EQ(other->images.at(0).file, "/x/copy.zip");
    // A copy under another name still has its release, since the contents decide that.
    EXPECT_NE(other->images.at(0).release, nullptr);
}

TEST(KeptFacts, BytesCutShortAnywhereAreRefused)
{
    for (const ReadCase& read : read_cases()) {
        SCOPED_TRACE(read.what);
        const std::string kept = encode_facts(qvr::test::identify_bytes(read.bytes, read.name));
        // The lengths run from 0, the empty string, to one byte short of the whole. Some of these
        // cuts fall exactly between two fields, so it is not enough for the decoder to find each
        // field complete; it must also notice that later ones are gone.
        for (std::size_t length = 0; length < kept.size(); ++length)
            EXPECT_FALSE(decode_facts(kept.substr(0, length), read.name)) << "cut at " << length;
    }
}

TEST(KeptFacts, AnotherFormatOrValuesOutOfRangeAreRefused)
{
    const std::string kept = encode_facts(qvr::test::identify_bytes(qvr::test::release_image(0), "a.z64"));
    std::string later = kept;
    // Only the first byte changes and the fields after it stay valid, so the refusal can come only
    // from the format.
    later[0] = static_cast<char>(qvr::cache::kept_facts_format + 1);
    EXPECT_FALSE(decode_facts(later, "a.z64"));

    // An outcome past the last one the reader gives.
    qvr::cache::FieldWriter outcome;
    outcome.number(1, 99);
    outcome.number(15, 0);
    // FieldWriter gives the fields alone, so the format byte is put in front by hand. With the
    // right format there, the refusal has to come from the fields.
    EXPECT_FALSE(decode_facts(std::string(1, static_cast<char>(qvr::cache::kept_facts_format)) + outcome.bytes(), "a"));
}

TEST(KeptFacts, FieldsOfALaterBuildArePassedOver)
{
    // A later build adds a field to the file and one to an image; this one
    // reads the rest as before.
    const qvr::images::FileReport report = qvr::test::identify_bytes(qvr::test::release_image(0), "a.z64");
    const std::string kept = encode_facts(report);
    // The format byte is not a field, so reading starts one byte in; the same byte is put back
    // before decoding.
    qvr::cache::FieldReader in(std::string_view(kept).substr(1));
    qvr::cache::FieldWriter out;
    while (const auto field = in.next()) {
        // An image's payload is itself a run of tagged fields. Appending another writer's bytes
        // therefore adds a field to the image, and writing the result with text gives it its new
        // length.
        if (field->tag == 3) {
            std::string image(field->payload);
            qvr::cache::FieldWriter extra;
            extra.text(40, "a digest");
            out.text(3, image + extra.bytes());
            // Written right after the image and not at the end, so the decoder meets an unknown
            // tag with known fields possibly still to come.
            out.number(41, 7);
        } else {
            // A payload is copied as it stands, which serves numbers too, as a number is kept as a
            // payload that number_of unpacks.
            out.text(field->tag, field->payload);
        }
    }
    const auto back =
        decode_facts(std::string(1, static_cast<char>(qvr::cache::kept_facts_format)) + out.bytes(), "a.z64");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(qvr::test::report_fields(*back), qvr::test::report_fields(report));
}

// An entry's readings: each comes back with its way; an entry an earlier
// build kept (one plain report) reads as the plain reading; damage, or
// another format, reads as no reading at all, so the file is read again.
TEST(KeptReadings, EachReadingComesBackAndDamageGivesNone)
{
    using qvr::cache::reading_way;
    const std::string plain = encode_facts(qvr::test::identify_bytes(qvr::test::release_image(0), "a.z64"));
    const std::uint32_t dat_way = reading_way(qvr::images::DigestRequest{});
    const std::uint32_t verify_way = reading_way(qvr::images::DigestRequest{.verify = true});
    // Having no digest request at all is a way of its own, distinct from a request with everything
    // at its default.
    EXPECT_NE(dat_way, reading_way(std::nullopt));
    EXPECT_NE(dat_way, verify_way);
    EXPECT_NE(reading_way(qvr::images::DigestRequest{.image_facts = false}), dat_way);
    EXPECT_TRUE(qvr::cache::way_is_verified(verify_way));
    EXPECT_FALSE(qvr::cache::way_is_verified(dat_way));

    // The second reading's facts are not a kept report, only the letter v. They still come back,
    // so decode_readings hands facts on without decoding them.
    const std::string kept =
        qvr::cache::encode_readings({{.way = dat_way, .facts = plain}, {.way = verify_way, .facts = "v"}});
    const auto readings = qvr::cache::decode_readings(kept);
    ASSERT_EQ(readings.size(), 2U);
    EXPECT_EQ(readings[0].way, dat_way);
    EXPECT_EQ(readings[0].facts, plain);
    EXPECT_EQ(readings[1].way, verify_way);
    EXPECT_EQ(readings[1].facts, "v");

    // A bare report carries no way, so it is given the one for a reading without a digest request.
    const auto earlier = qvr::cache::decode_readings(plain);
    ASSERT_EQ(earlier.size(), 1U);
    EXPECT_EQ(earlier[0].way, reading_way(std::nullopt));
    EXPECT_EQ(earlier[0].facts, plain);

    for (std::size_t length = 0; length < kept.size(); ++length)
        EXPECT_TRUE(qvr::cache::decode_readings(kept.substr(0, length)).empty()) << "cut at " << length;
    std::string other = kept;
    other[0] = static_cast<char>(qvr::cache::kept_readings_format + 1);
    EXPECT_TRUE(qvr::cache::decode_readings(other).empty());
}

TEST(TaggedFields, NumbersOfEveryWidthComeBack)
{
    // The values sit at the edges of a form with seven bits to a byte: 127 is the last to fit one
    // byte, 128 needs two, 1 << 35 is the first to need six, and the largest needs all ten.
    for (const std::uint64_t value :
         {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128}, std::uint64_t{1} << 35, ~std::uint64_t{0}}) {
        qvr::cache::FieldWriter out;
        out.number(7, value);
        qvr::cache::FieldReader in(out.bytes());
        const auto field = in.next();
        ASSERT_TRUE(field.has_value());
        EXPECT_EQ(field->tag, 7U);
        EXPECT_EQ(qvr::cache::number_of(field->payload), value);
        EXPECT_FALSE(in.next());
        // A missing next field means either a proper end or damage, and only this flag tells them
        // apart.
        EXPECT_FALSE(in.damaged());
    }
    // Eleven bytes of continuation, or a 65th bit: damage.
    EXPECT_FALSE(qvr::cache::number_of(std::string(10, '\xff') + '\x01'));
    // Nine bytes carry 63 bits, which leaves the tenth room for one more. Its value 2 sets the bit
    // above that, which a 64-bit number cannot hold.
    EXPECT_FALSE(qvr::cache::number_of(std::string(9, '\xff') + '\x02'));
}

TEST(TaggedFields, ALengthPastTheEndIsDamage)
{
    // Tag 3 announces five bytes and only three follow. The literal is split because a hex escape
    // takes in every hex digit after it, so \x05abc would be read as a single escape.
    const std::string bytes(
        "\x03\x05"
        "abc",
        5);
    qvr::cache::FieldReader in(bytes);
    EXPECT_FALSE(in.next());
    EXPECT_TRUE(in.damaged());
}

} // namespace
