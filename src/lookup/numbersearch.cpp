#include "lookup/numbersearch.hpp"

#include "lookup/search_steps.hpp"
#include "records/key_lookup.hpp"
#include "records/number_table.hpp"
#include "ui/answers.hpp"

namespace qvr {

void numberlist(Session& session)
{
    show_lookup(session.console, release_keyed(number_keys, session.answers.numsearch));
}

void numbersearch(Session& session)
{
    Console& console = session.console;
    // A repeat goes round this loop rather than calling the search again,
    // so that no number of repeats deepens the stack.
    do {
        console.clear();
        console.writeline("Please Use The Dextrose Release List");
        console.endline();
        console.endline();
        console.endline();
        see_list_prompt(session);
        console.write("Enter The Release #:");
        session.answers.numsearch = console.readline();
        console.discard();
        numberlist(session);
    } while (another_search(session));
}

} // namespace qvr
