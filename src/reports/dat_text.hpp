#pragma once
// The lines --dat adds to an image's text report: one per loaded catalogue
// and rom it matches, or one saying the catalogue does not list it.

#include <span>

#include "catalogues/loaded_dat.hpp"
#include "images/report.hpp"
#include "reports/dat_matches.hpp"
#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr {

// verify: the stronger hashes were held against the catalogues, and the
// lines say which agreed. Nothing for an image whose digests were not read.
void write_dat_lines(Output& out, std::span<const catalogues::LoadedDat> dats, const images::ImageReport& image,
                     const DatMatches& matches, bool verify);

// "Alpha (Europe), rom Alpha.z64, as stored (byte-swapped), a bad dump":
// one match, escaped; byte_order names the file's order.
std::string match_text(const catalogues::Catalogue& catalogue, const catalogues::RomMatch& match,
                       std::string_view byte_order, bool verify);

// A whole file as write_file_text writes it, each image's block followed by
// its DAT lines, and the status the DATs give it (dat_status).
system::ExitStatus write_file_text_with_dats(Output& out, Output& err, const images::FileReport& report,
                                             bool& first_block, std::span<const catalogues::LoadedDat> dats,
                                             bool verify);

} // namespace qvr
