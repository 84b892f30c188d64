#pragma once
// The text report of identified images: one block per image on the output,
// one line per fault on the error output. Every text from a file or a file
// name is escaped, so nothing read reaches a terminal as a control byte.

#include "images/report.hpp"
#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr {

// One image's block: its facts, the verdict, then its release's info card
// or "not in the catalogue". Ends with the block's last line; the caller
// separates blocks.
void write_image_text(Output& out, const images::ImageReport& image);

// The "qvrinfo: FILE: message" line for a file or an image that has a
// fault, on err.
void write_fault_line(Output& err, std::string_view file, std::string_view message);

// A whole file: each image's block (blocks after the first preceded by an
// empty line when first_block is false) and its fault lines. Returns the
// status the file earns and clears first_block once a block is written.
system::ExitStatus write_file_text(Output& out, Output& err, const images::FileReport& report, bool& first_block);

} // namespace qvr
