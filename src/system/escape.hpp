#pragma once
// Making text from files and file names safe to show. Titles, member names
// and file names are raw bytes: any of them may hold control bytes or bytes
// that are not UTF-8.

#include <string>
#include <string_view>

namespace qvr::system {

// For a terminal: printable ASCII and printable UTF-8 as they are; control
// characters (C0, DEL, C1) and bytes that are not valid UTF-8 as \xNN, one
// per byte; a backslash as \\, so the escaped text reads back unambiguously.
std::string escape_text(std::string_view text);

// A file's path for a terminal: as escape_text, except that where the
// platform separates folders with a backslash (Windows) it is shown as it
// is: "C:\games\a.z64", not "C:\\games\\a.z64".
std::string escape_path(std::string_view path);

// The same, added to the end of out: a report of many lines escapes each
// name in place.
void append_escaped_text(std::string& out, std::string_view text);
void append_escaped_path(std::string& out, std::string_view path);

// For JSON strings, which must be valid UTF-8: every byte that is not part
// of a valid UTF-8 sequence becomes the text \xNN; everything else,
// control characters included, is left to the JSON encoder.
std::string escape_invalid_utf8(std::string_view text);

} // namespace qvr::system
