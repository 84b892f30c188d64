/*
 * Collects the DAT options into a DatChoice, loads the files it names and works out what must be
 * hashed. Digest_request comes last because it looks into the loaded catalogues to decide on
 * SHA-256.
 */
#include "cli/dat_options.hpp"

#include <algorithm>
#include <string_view>

#include "catalogues/dat_file.hpp"

namespace qvr {

bool take_dat_option(const CommandOption& option, const std::string& value, DatChoice& choice)
{
    const std::string_view name = option.name;
    if (name == dat_option.name)
        choice.files.push_back(value);
    else if (name == verify_option.name)
        choice.verify = true;
    else if (name == fixdat_option.name)
        choice.fixdat = value;
    else
        return false;
    return true;
}

std::optional<std::vector<catalogues::LoadedDat>> load_dats(const DatChoice& choice, Output& err, unsigned jobs)
{
    catalogues::ReadOptions options = catalogues::every_core();
    // With jobs at 0 the thread count from every_core() stands.
    if (jobs != 0)
        options.threads = jobs;
    std::vector<catalogues::LoadedDat> dats;
    dats.reserve(choice.files.size());
    for (const std::string& file : choice.files) {
        try {
            dats.push_back({file, catalogues::load_dat_file(file, options)});
        } catch (const catalogues::DatFileError& error) {
            err.write("qvrinfo: ");
            err.line(error.what());
            // One unreadable DAT gives up the whole load: those already read are dropped and later
            // ones are not tried.
            return std::nullopt;
        }
    }
    return dats;
}

std::optional<images::DigestRequest> digest_request(const DatChoice& choice,
                                                    std::span<const catalogues::LoadedDat> dats, bool image_facts)
{
    // A fixdat on its own does not ask for digests.
    if (choice.files.empty() && !choice.verify)
        return std::nullopt;
    images::DigestRequest request;
    // With --verify and no DAT, any_of over the empty span is false, so sha256 stays off.
    request.verify = choice.verify;
    // SHA-256 costs a pass of its own: only when a DAT gives one to hold.
    request.sha256 = choice.verify && std::ranges::any_of(dats, [](const catalogues::LoadedDat& dat) {
                         return dat.catalogue.gives_sha256();
                     });
    request.image_facts = image_facts;
    return request;
}

} // namespace qvr
