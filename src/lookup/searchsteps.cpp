#include "lookup/searchsteps.hpp"

#include <algorithm>

#include "screens/card.hpp"
#include "screens/gameslist.hpp"
#include "ui/answers.hpp"
#include "ui/boxes.hpp"

namespace qvr {

namespace {

// The entry whose key equals typed exactly (same length, same characters,
// capitals and blanks included), or nullptr.
const KeyEntry* find_key(std::span<const KeyEntry> table, std::string_view typed)
{
    const auto found = std::ranges::find(table, typed, &KeyEntry::key);
    return found == table.end() ? nullptr : &*found;
}

} // namespace

void see_list_prompt(Session& session)
{
    session.console.write(wsyn);
    session.answers.seelist = read_answer(session.console);
    if (is_yes(session.answers.seelist))
        gamesavailable1(session.console);
}

void lookup_key(Console& console, std::span<const KeyEntry> table, std::string_view typed)
{
    console.clear();
    no_info_box(console);
    // Every key names a catalogue release; were one missing, the box would
    // simply stay.
    if (const KeyEntry* entry = find_key(table, typed))
        (void)showgame(console, entry->relnum);
    console.pause();
}

} // namespace qvr
