#include "cache/kept_readings.hpp"

#include "cache/kept_facts.hpp"
#include "cache/tagged_fields.hpp"

namespace qvr::cache {

namespace {

// Bits of a way; the plain read is the header facts without digests.
enum WayBit : std::uint32_t { way_digests = 1, way_verify = 2, way_sha256 = 4, way_facts = 8 };
constexpr std::uint32_t every_way_bit = way_digests | way_verify | way_sha256 | way_facts;

// Tags of a reading's fields; a reading is one field of the entry.
enum ReadingTag : std::uint32_t { reading_way_tag = 1, reading_facts_tag = 2 };
// The entry ends with the count of its readings: one cut short at a
// reading's end is damage too.
enum EntryTag : std::uint32_t { entry_reading_tag = 1, entry_end_tag = 2 };

// A file is read in few ways: more readings than this is damage.
constexpr std::size_t most_readings = 16;

} // namespace

std::uint32_t reading_way(const std::optional<images::DigestRequest>& digests)
{
    if (!digests)
        return way_facts;
    std::uint32_t way = way_digests;
    if (digests->verify)
        way |= way_verify;
    if (digests->sha256)
        way |= way_sha256;
    if (digests->image_facts)
        way |= way_facts;
    return way;
}

bool way_is_verified(std::uint32_t way) { return (way & way_verify) != 0; }

std::string encode_readings(const std::vector<KeptReading>& readings)
{
    FieldWriter out;
    for (const KeptReading& reading : readings) {
        FieldWriter one;
        one.number(reading_way_tag, reading.way);
        one.text(reading_facts_tag, reading.facts);
        out.text(entry_reading_tag, one.bytes());
    }
    out.number(entry_end_tag, readings.size());
    return static_cast<char>(kept_readings_format) + out.bytes();
}

namespace {

// Calls take(way, facts) for each reading of the entry in turn; false for
// damaged bytes or another format, which may come after some calls.
template <class Take> bool read_entry(std::string_view bytes, Take take)
{
    if (bytes.empty())
        return true;
    if (static_cast<std::uint8_t>(bytes.front()) == kept_facts_format) {
        take(way_facts, bytes);
        return true;
    }
    if (static_cast<std::uint8_t>(bytes.front()) != kept_readings_format)
        return false;
    std::size_t count = 0;
    FieldReader in(bytes.substr(1));
    bool ended = false;
    while (const auto field = in.next()) {
        if (ended)
            return false; // nothing follows the end
        if (field->tag == entry_end_tag) {
            ended = number_of(field->payload) == count;
            if (!ended)
                return false;
        }
        if (field->tag != entry_reading_tag)
            continue;
        std::optional<std::uint64_t> way;
        std::optional<std::string_view> facts;
        FieldReader parts(field->payload);
        while (const auto part = parts.next()) {
            if (part->tag == reading_way_tag)
                way = number_of(part->payload);
            else if (part->tag == reading_facts_tag)
                facts = part->payload;
        }
        if (parts.damaged() || !way || *way > every_way_bit || !facts || count == most_readings)
            return false;
        ++count;
        take(static_cast<std::uint32_t>(*way), *facts);
    }
    return !in.damaged() && ended;
}

} // namespace

std::vector<KeptReading> decode_readings(std::string_view bytes)
{
    std::vector<KeptReading> readings;
    const bool whole = read_entry(bytes, [&readings](std::uint32_t way, std::string_view facts) {
        readings.push_back({.way = way, .facts = std::string(facts)});
    });
    return whole ? readings : std::vector<KeptReading>{};
}

std::optional<std::string_view> reading_facts(std::string_view bytes, std::uint32_t way)
{
    std::optional<std::string_view> found;
    const bool whole = read_entry(bytes, [&found, way](std::uint32_t kept_way, std::string_view facts) {
        if (kept_way == way && !found)
            found = facts;
    });
    return whole ? found : std::nullopt;
}

} // namespace qvr::cache
