/*
 * Holds the commands in one constant array and finds them by exact name. The span and the pointers
 * handed out refer to that array, which has static storage, so they stay valid for the whole run.
 */
#include "cli/command_table.hpp"

#include <algorithm>
#include <array>

namespace qvr {

namespace {

// A further row needs the size raised; a size too large would leave an entry whose run is null.
constexpr std::array<Command, 5> command_list = {{
    {"identify", "[--json] FILE...", "identify cartridge images or zip archives; \"-\" reads standard input",
     run_identify},
    {"show", "[--json] NUMBER...", "the info card of each release number", run_show},
    {"find", "[--json] NAME FORMAT", "the release of that game name in that format", run_find},
    {"list", "[--json]", "the catalogue, one release a line", run_list},
    {"scan", "[--json] [--jobs N] [--rename] PATH...", "check a whole collection against the catalogue", run_scan},
}};

} // namespace

std::span<const Command> commands() { return command_list; }

const Command* find_command(std::string_view name)
{
    const auto found = std::ranges::find(command_list, name, &Command::name);
    return found == command_list.end() ? nullptr : &*found;
}

} // namespace qvr
