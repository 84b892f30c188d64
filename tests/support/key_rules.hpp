#pragma once
// The key rules, read straight off a list of timed bytes and written apart
// from the decoder's state machine, so the two can be held against each
// other. Used by the decoder's fuzz target and by the test suite, which
// replays its corpus.
//
// An input is a list of pairs: a key byte, then the milliseconds that passed
// before it arrived. A wait of escape_wait_ms or more while an escape
// sequence is unfinished ends it, as the console's short wait does. After
// the input an "a" arrives long after: it must come out as itself, so no
// state is left stuck.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/char_width.hpp"
#include "console/keys.hpp"

namespace qvr::fuzz {

namespace key_rules_detail {

struct Timed {
    unsigned char byte;
    int gap_ms;
};

inline bool same(const Key& a, const Key& b)
{
    return a.kind == b.kind && (a.kind != KeyKind::character || a.ch == b.ch);
}

inline std::string describe(const std::vector<Key>& keys)
{
    std::string out;
    for (const Key& k : keys) {
        out += std::to_string(static_cast<int>(k.kind));
        if (k.kind == KeyKind::character)
            out += ":" + std::to_string(static_cast<std::uint32_t>(k.ch));
        out += ' ';
    }
    return out;
}

inline std::vector<Key> by_decoder(const std::vector<Timed>& input)
{
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const Timed& t : input) {
        if (decoder.waiting() && t.gap_ms >= escape_wait_ms) {
            keys.push_back(decoder.expire()); // a waiting decoder always ends in a key
        }
        Key out[2];
        const int n = decoder.push(t.byte, out);
        if (n < 0 || n > 2)
            keys.push_back(Key{}); // shows as a none key below
        for (int i = 0; i < n && i < 2; ++i)
            keys.push_back(out[i]);
    }
    return keys;
}

// The rules, read straight off the byte list.
class Reference {
public:
    explicit Reference(const std::vector<Timed>& input) : in_(input) {}

    std::vector<Key> keys()
    {
        while (i_ < in_.size())
            one();
        return out_;
    }

private:
    bool next_in_time(std::size_t j) const { return j < in_.size() && in_[j].gap_ms < escape_wait_ms; }
    void emit(KeyKind kind, char32_t ch = 0) { out_.push_back(Key{kind, ch}); }

    void one()
    {
        const unsigned char b = in_[i_].byte;
        if (b == 0x1B) {
            escape();
        } else if (b >= 0x80) {
            utf8();
        } else {
            if (b == '\r')
                emit(KeyKind::enter);
            else if (b == '\n') {
                if (i_ == 0 || in_[i_ - 1].byte != '\r')
                    emit(KeyKind::enter);
            } else if (b == 0x01)
                emit(KeyKind::clear_line);
            else if (b == 0x03)
                emit(KeyKind::ctrl_break);
            else if (b == 0x04)
                emit(KeyKind::copy_char);
            else if (b == 0x06)
                emit(KeyKind::copy_rest);
            else if (b == 0x08 || b == 0x13 || b == 0x7F)
                emit(KeyKind::backspace);
            else if (b < 0x20)
                emit(KeyKind::ignored);
            else
                emit(KeyKind::character, b);
            ++i_;
        }
    }

    // Esc alone (nothing in time, or a control after it) clears the line and
    // leaves what follows to be read on its own; Esc [ parameters,
    // intermediates and a final byte, Esc O and one byte, and Alt with a key
    // are each one ignored key.
    void escape()
    {
        const std::size_t start = i_;
        if (!next_in_time(start + 1)) {
            emit(KeyKind::clear_line);
            i_ = start + 1;
            return;
        }
        const unsigned char second = in_[start + 1].byte;
        if (second != '[' && second != 'O') {
            if (second >= 0x20 && second <= 0x7F) {
                emit(KeyKind::ignored);
                i_ = start + 2;
            } else {
                emit(KeyKind::clear_line);
                i_ = start + 1;
            }
            return;
        }
        const bool csi = second == '[';
        std::size_t j = start + 2;
        for (;; ++j) {
            if (!next_in_time(j)) { // broken off by time or by the end
                emit(KeyKind::ignored);
                i_ = j;
                return;
            }
            const unsigned char c = in_[j].byte;
            const bool goes_on = (c >= 0x30 && c <= 0x3F) || (csi && c >= 0x20 && c <= 0x2F);
            if (goes_on)
                continue;
            emit(KeyKind::ignored);
            const bool final_byte = c >= 0x20 && c <= 0x7E;
            i_ = final_byte ? j + 1 : j;
            return;
        }
    }

    // A well-formed character that takes one cell is kept; anything else is
    // dropped up to the first byte that cannot continue it.
    void utf8()
    {
        const unsigned char lead = in_[i_].byte;
        int extra = 0;
        char32_t ch = 0;
        if (lead >= 0xC0 && lead <= 0xDF) {
            extra = 1;
            ch = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            ch = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            extra = 3;
            ch = lead & 0x07u;
        } else {
            ++i_; // a continuation byte or 0xF8 and above
            return;
        }
        std::size_t j = i_ + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= in_.size() || (in_[j].byte & 0xC0) != 0x80) {
                i_ = j; // cut short: the byte that broke it is read afresh
                return;
            }
            ch = (ch << 6) | (in_[j].byte & 0x3Fu);
        }
        i_ = j;
        constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        const bool valid = ch >= least[extra] && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
        if (valid && is_single_cell(ch))
            emit(KeyKind::character, ch);
    }

    const std::vector<Timed>& in_;
    std::size_t i_ = 0;
    std::vector<Key> out_;
};

} // namespace key_rules_detail

// Feeds the input (pairs of a byte and the milliseconds before it, then a
// late "a") to the decoder and to the rules; an empty result means both gave
// the same keys, all of them real, and the "a" came out as itself.
inline std::string check_keys(std::span<const std::uint8_t> data)
{
    using namespace key_rules_detail;
    std::vector<Timed> input;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        input.push_back(Timed{data[i], data[i + 1]});
    input.push_back(Timed{'a', 255});

    const std::vector<Key> got = by_decoder(input);
    const std::vector<Key> want = Reference(input).keys();
    bool equal = got.size() == want.size();
    for (std::size_t i = 0; equal && i < got.size(); ++i)
        equal = same(got[i], want[i]);
    if (!equal)
        return "decoder: " + describe(got) + "\nrules:   " + describe(want);
    if (got.empty() || !same(got.back(), Key{KeyKind::character, U'a'}))
        return "the decoder was left in the middle of a key";
    for (const Key& k : got) {
        if (k.kind == KeyKind::none)
            return "the decoder gave a key of no kind";
        if (k.kind == KeyKind::character && !is_single_cell(k.ch))
            return "the decoder gave a character that takes no single cell";
    }
    return {};
}

} // namespace qvr::fuzz
