#pragma once
// Why a DAT file cannot be read, and where: the line of the fault, or the
// byte offset where lines do not apply (inside an archive's data).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qvr::catalogues {

class DatError : public std::runtime_error {
public:
    // where: "line 12", "byte 40"; what: a lowercase phrase.
    DatError(std::string where, const std::string& what) : std::runtime_error(what), where(std::move(where)) {}

    std::string where; // empty for the file as a whole ("no such file or directory")
};

inline std::string at_line(std::uint64_t line) { return "line " + std::to_string(line); }

} // namespace qvr::catalogues
