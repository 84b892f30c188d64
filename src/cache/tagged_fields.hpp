#pragma once
// A small tagged format for what the cache keeps: each field a tag, a
// length and its bytes, numbers as variable-length integers. A reader
// passes over tags it does not know, so a field can be added without
// making older entries unreadable; nothing read is trusted, every length
// is checked against what is left.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr::cache {

class FieldWriter {
public:
    void number(std::uint32_t tag, std::uint64_t value);
    void text(std::uint32_t tag, std::string_view value);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

struct Field {
    std::uint32_t tag = 0;
    std::string_view payload;
};

class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

    // The next field; nullopt at the end, or at the first damaged one
    // (then damaged() is true).
    std::optional<Field> next();
    bool damaged() const { return damaged_; }

private:
    std::string_view rest_;
    bool damaged_ = false;
};

// A number field's value: the payload is one whole variable-length integer.
std::optional<std::uint64_t> number_of(std::string_view payload);

} // namespace qvr::cache
