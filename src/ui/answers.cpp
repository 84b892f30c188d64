/*
 * Reduces a typed line to its first character and judges that as yes or no.
 */
#include "ui/answers.hpp"

namespace qvr {

bool is_yes(char32_t answer) { return answer == U'Y' || answer == U'y'; }

char32_t read_answer(Console& console)
{
    const char32_t answer = console.readchar();
    // Leftover characters would otherwise answer the next prompt.
    console.discard();
    return answer;
}

bool another_search(Session& session)
{
    session.console.write(syn);
    session.answers.asearch = read_answer(session.console);
    return is_yes(session.answers.asearch);
}

} // namespace qvr
