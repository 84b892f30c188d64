/*
 * Builds the --help text from the command table and a fixed set of option entries, and gives the
 * version line. usage_text appends everything to one string: add_entry sets a left part beside its
 * description, add_paragraph writes a block over the full width, and both leave line breaking to
 * add_wrapped. Since the command entries come from commands(), a new row in that table appears
 * here without a change.
 */
#include "cli/usage.hpp"

#include <string_view>

#include "cli/command_table.hpp"

namespace qvr {

namespace {

// Every description starts in this column, and no line is longer than
// the width: the text fits an 80-column terminal.
constexpr std::size_t description_column = 24;
constexpr std::size_t line_width = 79;

// text's words, from `column` on, lines after the first indented to `indent`.
void add_wrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent)
{
    // Each round writes one line, ends it with a newline and cuts it off the front of text. An
    // empty text therefore writes nothing, not even a newline.
    while (!text.empty()) {
        // The column must not exceed line_width, or this unsigned subtraction wraps round. From
        // column 24 the room is 55 characters.
        std::size_t room = line_width - column;
        std::size_t end = text.size();
        if (end > room) {
            // The search includes the position just past the room, so a line may fill it exactly:
            // with room 55, a space at index 55 gives 55 characters and the line ends at width 79.
            end = text.rfind(' ', room);
            // No space to break at means a word longer than the room. It is written whole up to
            // the next space, running over the width, rather than cut.
            if (end == std::string_view::npos || end == 0)
                end = text.find(' ') == std::string_view::npos ? text.size() : text.find(' ');
        }
        out.append(text.substr(0, end));
        out += '\n';
        text.remove_prefix(end);
        // Spaces at the break are dropped so that the next line starts with a word at the indent.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        // Indenting only when words remain keeps stray spaces from following the last newline.
        if (!text.empty())
            out.append(indent, ' ');
        // Only the first line can start elsewhere than at the indent.
        column = indent;
    }
}

// The left part, then its description in the column: on the same line when
// the left part leaves room, else on the next.
void add_entry(std::string& out, std::string_view left, std::string_view description)
{
    out += left;
    // At least two spaces must separate the parts. A left part of 22 characters still shares its
    // line; one of 23 sends the description to the next line.
    if (left.size() + 2 > description_column) {
        out += '\n';
        out.append(description_column, ' ');
    } else {
        out.append(description_column - left.size(), ' ');
    }
    add_wrapped(out, description, description_column, description_column);
}

void add_paragraph(std::string& out, std::string_view text)
{
    // The text so far ends in a newline, so one more makes a blank line before the paragraph.
    out += '\n';
    add_wrapped(out, text, 0, 0);
}

} // namespace

std::string usage_text()
{
    std::string text;
    add_entry(text, "Usage: qvrinfo", "the dialogue: menu, searches and info cards");
    for (const Command& command : commands())
        add_entry(text, "  or:  qvrinfo " + std::string(command.name) + " " + std::string(command.operands),
                  command.summary);
    // This form has no command name and so no row in the table; it is written out by hand.
    add_entry(text, "  or:  qvrinfo [--json] [--] FILE...", "identify the files, named without a command");
    text += "\nOptions:\n";
    add_entry(text, "  --json",
              "one JSON document on standard output, errors included; nothing on standard "
              "error but a usage error or a failed write");
    add_entry(text, "  -j, --jobs N", "scan: share the work among N threads (default: the cores)");
    add_entry(text, "  --rename",
              "scan: give renamed archives their release names back (with --dat, matched files their DAT "
              "names), never replacing a file");
    add_entry(text, "  --dat FILE",
              "identify, scan: hold the images against the catalogue of a DAT file too (XML or text, plain "
              "or zipped); repeatable");
    add_entry(text, "  --verify",
              "identify, scan: read every image whole, check each archive member's CRC-32, and hold MD5, "
              "SHA-1 and SHA-256 against the DATs");
    add_entry(text, "  --fixdat FILE",
              "scan: write a DAT of the games missing or incomplete in the DATs to FILE, which must not exist");
    add_entry(text, "  --no-cache",
              "identify, scan: read every file, and neither read nor write the cache of what earlier runs "
              "learned");
    add_entry(text, "  --", "ends the options: what follows is an operand");
    add_entry(text, "  -h, --help", "this text, and nothing else");
    add_entry(text, "  -V, --version", "the program's name and version");
    add_paragraph(text,
                  "Options may stand before or after the operands, and a long one may be shortened while "
                  "it stays unique (--js).");
    add_paragraph(text,
                  "NAME is the game's name as the dialogue's name search takes it (lowercase, punctuation "
                  "left out), compared exactly; FORMAT is pal, usa or jap, in any letter case. NUMBER is "
                  "a release number from 0 to 65535 in decimal digits, leading zeros allowed.");
    add_paragraph(text,
                  "Without a command, the first operand is a file when it is no command's name and names "
                  "something that is there, holds a dot or a path separator, or is \"-\" (standard input); "
                  "then every operand is a file. Any other word is an unknown command.");
    add_paragraph(text,
                  "Exit status: 0 when everything was found (every card; every image a catalogue release "
                  "with intact checksums), 1 when something was not (a release not found; an image unknown, "
                  "modified or that cannot be checked), 2 on a usage error or a file that could not be read "
                  "as a cartridge image (for scan also a folder, or a rename refused), 3 when the output "
                  "could not be written. Missing releases are no fault.");
    add_paragraph(text,
                  "With --dat, an image is found when a DAT lists it as a good dump; a DAT that cannot be "
                  "read is refused with status 2 before any image is read.");
    return text;
}

// QVR_VERSION has to be a string literal, since it is joined to the one before it at compile time.
std::string version_text() { return "qvrinfo " QVR_VERSION; }

} // namespace qvr
