#include "lookup/keytable.hpp"

#include <algorithm>

#include "lookup/searchprompts.hpp"
#include "records/card.hpp"

namespace qvr {

namespace {

// The entry whose key equals typed exactly (same length, same characters,
// capitals and blanks included), or nullptr.
const keyentry* findkey(std::span<const keyentry> table, std::string_view typed)
{
    const auto found = std::ranges::find(table, typed, &keyentry::key);
    return found == table.end() ? nullptr : &*found;
}

} // namespace

void lookupkey(Console& console, std::span<const keyentry> table, std::string_view typed)
{
    console.clear();
    noinfobox(console);
    // Every key names a catalogue release; were one missing, the box would
    // simply stay.
    if (const keyentry* entry = findkey(table, typed))
        (void)showgame(console, entry->relnum);
    console.pause();
}

} // namespace qvr
