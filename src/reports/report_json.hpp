#pragma once
// The JSON objects of the command line: a release, an image, a file that
// could not be read. Strings are valid UTF-8: bytes that are not are
// written as \xNN; control characters are the encoder's to escape.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "images/report.hpp"
#include "records/gameinfo.hpp"

namespace qvr {

// number, name, released, group, mbit, checksum, cic, game_type, crack,
// trainer, zipname. A flag the catalogue does not know (N/A) is null.
nlohmann::json release_json(const gameinfo& release);

// file, member, renamed, error, byte_order, size, title, game_code,
// version, header_crc, cic, computed_crc, intact, release; what could not
// be read is null, and a member that cannot be read has its error alone.
nlohmann::json image_json(const images::ImageReport& image);

// The object of a file that holds no readable image: the same keys, the
// file and the error set, everything else null.
nlohmann::json file_error_json(std::string_view file, std::string_view error);

// Every object of one file: its images, or its error.
void append_file_json(nlohmann::json& array, const images::FileReport& report);

// The document as printed: indented, and in ASCII alone (DEL and every
// character past ASCII written as \uXXXX), so that no C1 control (U+0080
// to U+009F, which terminals may obey) reaches a terminal.
std::string json_text(const nlohmann::json& document);

} // namespace qvr
