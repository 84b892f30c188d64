#pragma once
// Runs the program's command line in-process, with its real entry, on the
// given arguments, and keeps what it wrote on each output.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/entry.hpp"
#include "reports/output.hpp"
#include "system/escape.hpp"

namespace qvr::test {

struct CliRun {
    std::string out;
    std::string err;
    int status = 0;
    bool dropped = false;
};

inline CliRun run_cli(const std::vector<std::string>& args)
{
    std::vector<std::string> storage = {"qvrinfo"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(arg.data());
    StringOutput out;
    StringOutput err;
    const CommandLineResult result = run_arguments(argv, out, err);
    return {out.text(), err.text(), status_code(result.status), result.started_for_dropped_files};
}

// The whole command line, for a failing case to say which it was: each
// argument quoted, and escaped as the program escapes outside text.
inline std::string command_text(const std::vector<std::string>& args)
{
    std::string text = "qvrinfo";
    for (const std::string& arg : args)
        text += " '" + system::escape_text(arg) + "'";
    return text;
}

// The text split at line feeds, without the last one.
inline std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace qvr::test
