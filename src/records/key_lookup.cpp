#include "records/key_lookup.hpp"

#include <cstddef>

#include "records/catalogue.hpp"
#include "records/name_tables.hpp"

namespace qvr {

namespace {

// Texts of the same length with the same characters. Most keys differ from
// the typed text in their first characters, so a plain loop that stops at
// the first difference is all the comparison needs.
bool same_characters(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::span<const KeyEntry> names_of(NameFormat format)
{
    switch (format) {
    case NameFormat::pal: return pal_names;
    case NameFormat::usa: return usa_names;
    case NameFormat::jap: return jap_names;
    }
    return {};
}

} // namespace

const gameinfo* release_keyed(std::span<const KeyEntry> table, std::string_view typed)
{
    for (const KeyEntry& entry : table)
        if (entry.key.size() == typed.size() && same_characters(entry.key, typed))
            return find_release(entry.relnum);
    return nullptr;
}

const gameinfo* release_named(std::string_view name, NameFormat format)
{
    return release_keyed(names_of(format), name);
}

} // namespace qvr
