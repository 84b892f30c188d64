#include "cli/usage.hpp"

#include <algorithm>

#include "cli/command_table.hpp"

namespace qvr {

std::string usage_text()
{
    std::string text = "Usage: qvrinfo                  the dialogue: menu, searches and info cards\n";
    for (const Command& command : commands()) {
        std::string left = "  or:  qvrinfo " + std::string(command.name) + " " + std::string(command.operands);
        // A long synopsis has its summary on the next line, in the column.
        if (left.size() >= 46)
            left += "\n";
        left.resize(left.back() == '\n' ? left.size() + 46 : 46, ' ');
        text += left + std::string(command.summary) + "\n";
    }
    text +=
        "\n"
        "Options:\n"
        "  --json         one JSON document on standard output, errors included\n"
        "  -j, --jobs N   scan: share the work among N threads (default: the cores)\n"
        "  --rename       scan: give renamed archives their release names back,\n"
        "                 never replacing a file\n"
        "  --             ends the options: what follows is an operand\n"
        "  -h, --help     this text, and nothing else\n"
        "  -V, --version  the program's name and version\n"
        "\n"
        "FORMAT is pal, usa or jap; NAME is written as the dialogue's name search\n"
        "takes it (lowercase, punctuation left out) and compared exactly. NUMBER is\n"
        "a release number from 0 to 65535. Files named without a command are\n"
        "identified.\n"
        "\n"
        "Exit status: 0 when everything was found (every image a catalogue release\n"
        "with intact checksums), 1 when something was not (a release not found, an\n"
        "image unknown, modified or not checkable), 2 on a usage error or a file\n"
        "that could not be read as a cartridge image (for scan: a file or folder\n"
        "that could not be read, or a rename refused). Missing releases are no fault.\n";
    return text;
}

std::string version_text() { return "qvrinfo " QVR_VERSION; }

} // namespace qvr
