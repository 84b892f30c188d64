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

// Where a value stands, worked out only for a fault: the XML reader's line
// number costs a pass over the text since it was last asked.
class FaultPlace {
public:
    virtual std::string where() const = 0;

protected:
    FaultPlace() = default;
    FaultPlace(const FaultPlace&) = default;
    FaultPlace& operator=(const FaultPlace&) = default;
    ~FaultPlace() = default;
};

// A place whose line is known already.
class AtLine final : public FaultPlace {
public:
    explicit AtLine(std::uint64_t line) : line_(line) {}
    std::string where() const override { return at_line(line_); }

private:
    std::uint64_t line_;
};

} // namespace qvr::catalogues
