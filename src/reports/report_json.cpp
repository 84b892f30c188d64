/*
 * Builds the JSON objects for releases, images and unreadable files, and prints the finished
 * document. An image object starts from empty_image with every key null, and image_json then fills
 * in what was read, so readable and unreadable images carry the same keys. append_file_json
 * chooses between one object per image and a single error object. Strings from files and records
 * pass through text() first, because json_text's encoder throws on invalid UTF-8.
 */
#include "reports/report_json.hpp"

#include "records/hex8.hpp"
#include "reports/image_facts.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using nlohmann::json;

json text(std::string_view raw) { return system::escape_invalid_utf8(raw); }

// Both branches are made json explicitly, since the conditional operator needs one common type; an
// empty optional becomes null rather than a missing key.
template <class T> json optional_json(const std::optional<T>& value) { return value ? json(*value) : json(nullptr); }

json crc_json(const std::optional<CrcTexts>& pair)
{
    return pair ? json::array({(*pair)[0], (*pair)[1]}) : json(nullptr);
}

// Three states map to three JSON values: yes is true, no is false and N/A is null, so a reader can
// tell "no" from "not known".
json flag_json(Flag value) { return value == Flag::na ? json(nullptr) : json(value == Flag::yes); }

json optional_text(const std::optional<std::string>& raw) { return raw ? text(*raw) : json(nullptr); }

// Every key of an image object, each null but the file.
json empty_image(std::string_view file)
{
    // The json type keeps its keys sorted, so the printed order is alphabetical whatever the order
    // here.
    return json{{"file", text(file)},      {"member", nullptr},     {"renamed", nullptr},
                {"error", nullptr},        {"byte_order", nullptr}, {"order_by_boot_code", nullptr},
                {"size", nullptr},         {"title", nullptr},      {"game_code", nullptr},
                {"version", nullptr},      {"header_crc", nullptr}, {"cic", nullptr},
                {"computed_crc", nullptr}, {"intact", nullptr},     {"release", nullptr}};
}

} // namespace

json release_json(const gameinfo& release)
{
    // The chip is written as a string, in the same form as the image's own "cic", so the two can
    // be compared directly.
    return json{
        {"number", release.relnum},
        {"name", text(release.cardname)},
        {"released", text(release.reldate)},
        {"group", text(release.groupname)},
        {"mbit", static_cast<unsigned>(release.romsize)},
        {"checksum", json::array({hex8_view(hex8(release.check1)), hex8_view(hex8(release.check2))})},
        {"cic", std::to_string(static_cast<unsigned>(release.cic))},
        {"game_type", text(release.gametype)},
        {"crack", flag_json(release.cracked)},
        {"trainer", flag_json(release.trained)},
        {"zipname", text(release.zipname)},
    };
}

json image_json(const images::ImageReport& image)
{
    const ImageFacts facts = prepare_image(image);
    json object = empty_image(image.file);
    // Set before the verdict is tested, so that an unreadable member of an archive is still named
    // beside its error.
    object["member"] = optional_text(image.member);
    if (facts.judgement.verdict == images::Verdict::cannot_be_read) {
        // Nothing read is trusted: the fields stay null, as a file's that
        // could not be read.
        object["error"] = text(facts.judgement.reason);
        return object;
    }
    // Outside an archive there is no archive's name to hold against the release's.
    object["renamed"] = image.member ? json(image.renamed) : json(nullptr);
    object["byte_order"] = optional_json(facts.byte_order);
    // With no byte order known, false would wrongly suggest that the first bytes had told it, so
    // the key stays null.
    object["order_by_boot_code"] = facts.byte_order ? json(facts.order_by_boot_code) : json(nullptr);
    object["size"] = optional_json(image.size);
    object["title"] = optional_text(image.title);
    object["game_code"] = optional_text(image.game_code);
    object["version"] = optional_json(image.version);
    object["header_crc"] = crc_json(facts.header_crc);
    object["cic"] = optional_json(facts.cic);
    object["computed_crc"] = crc_json(facts.computed_crc);
    object["intact"] = optional_json(image.intact);
    object["release"] = image.release ? release_json(*image.release) : json(nullptr);
    return object;
}

json file_error_json(std::string_view file, std::string_view error)
{
    json object = empty_image(file);
    object["error"] = text(error);
    return object;
}

void append_file_json(json& array, const images::FileReport& report)
{
    // A file that failed as a whole adds exactly one object. Otherwise each image adds its own,
    // and an unreadable member gets its error from image_json.
    if (report.outcome != images::FileOutcome::images) {
        array.push_back(file_error_json(report.file, report.error));
        return;
    }
    for (const images::ImageReport& image : report.images)
        array.push_back(image_json(image));
}

// Two spaces of indent and no newline at the end; the caller adds one.
std::string json_text(const nlohmann::json& document) { return document.dump(2, ' ', true); }

} // namespace qvr
