#include "lookup/numbersearch.hpp"

#include "lookup/search_steps.hpp"
#include "records/number_table.hpp"
#include "ui/answers.hpp"

namespace qvr {

void numberlist(Session& session) { lookup_key(session.console, number_keys, session.answers.numsearch); }

void numbersearch(Session& session)
{
    Console& console = session.console;
    // A repeat goes round this loop, so the thousandth search costs what
    // the first did.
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
