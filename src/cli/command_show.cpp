/*
 * Turns the operands of show into release numbers, looks each one up and writes its card, or with
 * --json one array for all of them. The numbers are parsed in a loop of their own before the first
 * lookup, so a bad operand throws UsageError before any card is written.
 */
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/arguments.hpp"
#include "cli/command_table.hpp"
#include "cli/usage.hpp"
#include "cli/usage_error.hpp"
#include "records/catalogue.hpp"
#include "reports/card_lines.hpp"
#include "reports/report_json.hpp"

namespace qvr {

namespace {

// A plain decimal number from 0 to 65535 (leading zeros allowed), or
// nullopt for anything else.
std::optional<std::uint16_t> release_number(std::string_view text)
{
    std::uint16_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12x" leaves stop short of end,
    // and "70000" sets error because it does not fit 16 bits.
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

system::ExitStatus run_show(const CommandContext& context)
{
    const CommandArgs args = parse_command_args("show", context.args);
    if (args.help) {
        context.out.write(usage_text());
        return system::ExitStatus::ok;
    }
    if (args.operands.empty())
        throw UsageError("show: missing release number");
    std::vector<std::uint16_t> numbers;
    for (const std::string_view operand : args.operands) {
        const auto number = release_number(operand);
        if (!number)
            throw UsageError("show: invalid release number " + quoted(operand) + " (a number from 0 to 65535)");
        numbers.push_back(*number);
    }

    system::ExitStatus status = system::ExitStatus::ok;
    nlohmann::json array = nlohmann::json::array();
    bool first = true;
    for (const std::uint16_t number : numbers) {
        const gameinfo* release = find_release(number);
        // A miss changes the status but not the loop: the numbers after it still get their cards.
        if (release == nullptr)
            status = system::ExitStatus::not_all_found;
        if (args.json) {
            // A null holds the place of a missing release, so the array has one element per
            // operand, in operand order.
            array.push_back(release ? release_json(*release) : nlohmann::json(nullptr));
            continue;
        }
        // The blank line goes between cards, not before the first.
        if (!first)
            context.out.write("\n");
        first = false;
        if (release == nullptr) {
            context.out.line(no_info_text);
            continue;
        }
        for (const std::string& line : card_lines(*release))
            context.out.line(line);
    }
    if (args.json)
        context.out.line(json_text(array));
    return status;
}

} // namespace qvr
