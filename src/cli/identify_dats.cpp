#include "cli/identify_dats.hpp"

#include <nlohmann/json.hpp>

#include "cli/cache_use.hpp"
#include "reports/dat_json.hpp"
#include "reports/dat_text.hpp"
#include "reports/image_facts.hpp"
#include "reports/report_json.hpp"
#include "reports/report_text.hpp"

namespace qvr {

namespace {

// The file's objects as identify --json gives them, each image's with its
// "dats" (null on the object of a file that could not be read).
system::ExitStatus append_json(nlohmann::json& array, const images::FileReport& report,
                               std::span<const catalogues::LoadedDat> dats, bool verify)
{
    const std::size_t first = array.size();
    append_file_json(array, report);
    if (report.outcome != images::FileOutcome::images) {
        array[first]["dats"] = nullptr;
        return file_status(report);
    }
    system::ExitStatus status = system::ExitStatus::ok;
    for (std::size_t i = 0; i < report.images.size(); ++i) {
        const DatMatches matches = match_in_dats(dats, report.images[i], verify);
        status = worse(status, dat_status(report.images[i], matches));
        array[first + i]["dats"] = dats_json(dats, matches, verify);
    }
    return status;
}

} // namespace

system::ExitStatus identify_with_dats(std::span<const std::string_view> files, bool json, const DatChoice& choice,
                                      bool use_cache, Output& out, Output& err)
{
    const auto dats = load_dats(choice, err);
    if (!dats)
        return system::ExitStatus::failed;
    auto request = digest_request(choice, *dats, true);
    // One image at a time: the other cores are free for its hashes.
    if (request)
        request->beside_reading = true;
    CacheUse cache(use_cache);
    images::WorkBuffer work;
    system::ExitStatus status = system::ExitStatus::ok;
    nlohmann::json array = nlohmann::json::array();
    bool first_block = true;
    for (const std::string_view file : files) {
        const images::FileReport report = cache::identify_named(cache.reader(), file, work, request);
        if (dats->empty()) {
            // --verify alone: the built-in catalogue's report, of images read whole.
            if (json)
                append_file_json(array, report);
            status = worse(status, json ? file_status(report) : write_file_text(out, err, report, first_block));
        } else if (json) {
            status = worse(status, append_json(array, report, *dats, choice.verify));
        } else {
            status = worse(status, write_file_text_with_dats(out, err, report, first_block, *dats, choice.verify));
        }
    }
    // With --json, standard error is kept for usage errors and failed
    // writes: what the cache had to say is left out there.
    cache.finish(json ? nullptr : &err);
    if (json)
        out.line(json_text(array));
    return status;
}

} // namespace qvr
