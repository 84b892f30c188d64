// Typed text to a release: the one lookup that the dialogue's searches and
// the command line's find share.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "records/key_lookup.hpp"
#include "records/name_tables.hpp"
#include "records/number_table.hpp"

namespace {

using qvr::NameFormat;

// Ties a format to its key table and to the tag its card names end with. The span only refers to
// the table and copies nothing.
struct FormatTable {
    NameFormat format;
    std::span<const qvr::KeyEntry> names;
    std::string_view tag; // how the format ends a card name
};

const std::array<FormatTable, 3> formats = {{
    {NameFormat::pal, qvr::pal_names, " [PAL]"},
    {NameFormat::usa, qvr::usa_names, " [USA]"},
    {NameFormat::jap, qvr::jap_names, " [JAP]"},
}};

TEST(ReleaseNamed, EveryKeyFindsItsReleaseInItsOwnFormat)
{
    for (const FormatTable& table : formats) {
        for (const qvr::KeyEntry& entry : table.names) {
            SCOPED_TRACE(std::string(entry.key));
            const qvr::gameinfo* release = qvr::release_named(entry.key, table.format);
            ASSERT_NE(release, nullptr);
            EXPECT_EQ(release->relnum, entry.relnum);
            // The tag check catches a key that leads to an existing release but was placed in the
            // table of another format.
            EXPECT_TRUE(release->cardname.ends_with(table.tag)) << release->cardname;
        }
    }
}

TEST(ReleaseNamed, OnlyTheExactKeyOfThatFormatMatches)
{
    struct Case {
        std::string_view name;
        NameFormat format;
        // Empty when the lookup has to find nothing.
        std::optional<std::uint16_t> relnum;
    };
    // The misses each change the key in one way: the format, the case, a blank before, after or
    // within it, one letter fewer or one more.
    const Case cases[] = {
        {"south park rally", NameFormat::pal, 605},
        {"south park rally", NameFormat::usa, 599}, // the same key in another table
        {"perfect dark", NameFormat::usa, 658},
        {"perfect dark", NameFormat::pal, std::nullopt},
        {"perfect dark", NameFormat::jap, std::nullopt},
        {"Perfect Dark", NameFormat::usa, std::nullopt},
        {"perfect dark ", NameFormat::usa, std::nullopt},
        {" perfect dark", NameFormat::usa, std::nullopt},
        {"perfect dar", NameFormat::usa, std::nullopt},
        {"perfect darks", NameFormat::usa, std::nullopt},
        {"perfect  dark", NameFormat::usa, std::nullopt},
        {"", NameFormat::jap, std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes show blanks at the ends of a name. The format is cast because a scoped
        // enumeration has no text form of its own.
        SCOPED_TRACE(testing::Message() << '"' << c.name << "\" in format " << static_cast<int>(c.format));
        const qvr::gameinfo* release = qvr::release_named(c.name, c.format);
        if (c.relnum) {
            ASSERT_NE(release, nullptr);
            EXPECT_EQ(release->relnum, *c.relnum);
        } else {
            // The message is evaluated only when the check fails, which means that release is not
            // null, so reading its name is valid here.
            EXPECT_EQ(release, nullptr) << release->cardname;
        }
    }
}

TEST(ReleaseKeyed, NumbersMatchAsTextAndAKeyWithoutAReleaseFindsNone)
{
    ASSERT_NE(qvr::release_keyed(qvr::number_keys, "605"), nullptr);
    EXPECT_EQ(qvr::release_keyed(qvr::number_keys, "605")->relnum, 605);
    // The near misses are a leading zero, a mere beginning of the key and the key with a digit
    // added.
    EXPECT_EQ(qvr::release_keyed(qvr::number_keys, "0605"), nullptr);
    EXPECT_EQ(qvr::release_keyed(qvr::number_keys, "60"), nullptr);
    EXPECT_EQ(qvr::release_keyed(qvr::number_keys, "6050"), nullptr);
    // 575 is one of the numbers the catalogue leaves out.
    const qvr::KeyEntry dangling[] = {{"x", 575}};
    // The key itself matches, but its number leads to no catalogue entry, so the result has to be
    // null.
    EXPECT_EQ(qvr::release_keyed(dangling, "x"), nullptr);
}

} // namespace
