#include "lookup/search_steps.hpp"

#include <cstddef>

#include "screens/card.hpp"
#include "screens/games_list.hpp"
#include "ui/answers.hpp"
#include "ui/boxes.hpp"

namespace qvr {

namespace {

// Texts of the same length with the same characters. The keys are a few
// characters long and most differ from the typed text early: compared here
// they cost less than a call to the library's comparison each.
bool same_characters(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The entry whose key equals typed exactly (same length, same characters,
// capitals and blanks included), or nullptr.
const KeyEntry* find_key(std::span<const KeyEntry> table, std::string_view typed)
{
    for (const KeyEntry& entry : table)
        if (entry.key.size() == typed.size() && same_characters(entry.key, typed))
            return &entry;
    return nullptr;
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
