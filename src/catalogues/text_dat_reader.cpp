// The older text format: blocks of "word ( key value ... )", values quoted
// or bare, any blanks between. "clrmamepro ( ... )" is the header; "game",
// "machine" and "resource" blocks are games, each with "rom ( ... )"
// blocks; any other block or key is passed over, nested to a bound.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "catalogues/catalogue_builder.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"
#include "catalogues/dat_readers.hpp"

namespace qvr::catalogues {

namespace {

enum class TokenKind { open, close, word, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string_view text; // a word's, without its quotes; valid until the next token is read
    bool quoted = false;
};

// What each byte is to the tokenizer: a word runs to a blank, a bracket or
// a quote.
enum class ByteKind : std::uint8_t { word, blank, newline, bracket, quote };

constexpr std::array<ByteKind, 256> byte_kinds = [] {
    std::array<ByteKind, 256> kinds{};
    kinds.fill(ByteKind::word);
    for (const char c : {' ', '\t', '\r', '\f', '\v'})
        kinds[static_cast<unsigned char>(c)] = ByteKind::blank;
    kinds['\n'] = ByteKind::newline;
    kinds['('] = kinds[')'] = ByteKind::bracket;
    kinds['"'] = ByteKind::quote;
    return kinds;
}();

ByteKind kind_of(std::uint8_t byte) { return byte_kinds[byte]; }

// Scans the input buffer in place: a token's text is a view of it, copied
// only by a reader that keeps it past the next token.
class Tokenizer {
public:
    explicit Tokenizer(InputBuffer& input) : input_(input) {}

    void next(Token& token)
    {
        const int c = skip_blanks();
        token.text = {};
        token.quoted = false;
        token_line_ = line_;
        if (c < 0) {
            token.kind = TokenKind::end;
            return;
        }
        if (c == '(' || c == ')') {
            input_.take(1);
            token.kind = c == '(' ? TokenKind::open : TokenKind::close;
            return;
        }
        token.kind = TokenKind::word;
        if (c == '"') {
            input_.take(1);
            token.quoted = true;
            token.text = read_quoted();
            return;
        }
        token.text = read_bare();
    }

    std::string where() const { return at_line(token_line_); }
    std::uint64_t line() const { return token_line_; }

private:
    [[noreturn]] void too_long() const
    {
        throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
    }

    std::string_view text_of(std::span<const std::uint8_t> window, std::size_t length)
    {
        const std::string_view text(reinterpret_cast<const char*>(window.data()), length);
        input_.take(length);
        return text;
    }

    // The next byte past the blanks, or -1 at the end.
    int skip_blanks()
    {
        for (;;) {
            const std::span<const std::uint8_t> window = input_.window();
            std::size_t at = 0;
            for (; at < window.size(); ++at) {
                const ByteKind kind = kind_of(window[at]);
                if (kind == ByteKind::newline)
                    ++line_;
                else if (kind != ByteKind::blank)
                    break;
            }
            input_.take(at);
            if (at < window.size())
                return window[at];
            if (!input_.read_more())
                return -1;
        }
    }

    // A bare word, from its first byte to the byte that ends it.
    std::string_view read_bare()
    {
        std::size_t length = 0;
        for (;;) {
            const std::span<const std::uint8_t> window = input_.window();
            const std::size_t limit = std::min(window.size(), max_value_bytes + 1);
            while (length < limit && kind_of(window[length]) == ByteKind::word)
                ++length;
            if (length > max_value_bytes)
                too_long();
            if (length < window.size() || !input_.read_more())
                return text_of(input_.window(), length);
        }
    }

    // A quoted value runs to the next quote (taken, as the opening one is);
    // the format has no escapes.
    std::string_view read_quoted()
    {
        std::size_t length = 0;
        for (;;) {
            const std::span<const std::uint8_t> window = input_.window();
            const std::size_t limit = std::min(window.size(), max_value_bytes + 1);
            const void* quote = std::memchr(window.data() + length, '"', limit - length);
            if (quote != nullptr) {
                length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(quote) - window.data());
                const std::string_view text = text_of(window, length);
                input_.take(1);
                line_ += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
                return text;
            }
            length = limit;
            if (length > max_value_bytes)
                too_long();
            if (!input_.read_more())
                throw DatError(where(), "a truncated file (a quote not closed)");
        }
    }

    InputBuffer& input_;
    std::uint64_t line_ = 1;
    std::uint64_t token_line_ = 1;
};

class TextDatReader {
public:
    explicit TextDatReader(InputBuffer& input) : tokens_(input) {}

    Catalogue read()
    {
        bool first = true;
        for (next(); token_.kind != TokenKind::end; first = false) {
            if (!first && token_.kind == TokenKind::close)
                throw DatError(tokens_.where(), "a \")\" without its \"(\"");
            if (token_.kind != TokenKind::word || token_.quoted)
                throw DatError(tokens_.where(), first ? "not a DAT file" : "a block without a name");
            const std::string name(token_.text);
            if (first && !known_block(name))
                throw DatError(tokens_.where(), "not a DAT file");
            next();
            if (token_.kind != TokenKind::open)
                throw DatError(tokens_.where(), first ? "not a DAT file" : "\"(\" missing after a block's name");
            if (name == "clrmamepro")
                read_header();
            else if (name == "game" || name == "machine" || name == "resource")
                read_game();
            else
                skip_block(1);
            next();
        }
        if (first)
            throw DatError(tokens_.where(), "not a DAT file");
        return std::move(builder_).finish();
    }

private:
    static bool known_block(std::string_view name)
    {
        return name == "clrmamepro" || name == "game" || name == "machine" || name == "resource" || name == "emulator";
    }

    void next() { tokens_.next(token_); }

    // After a key: its value, a word. A block as a value is passed over.
    bool read_value(int depth)
    {
        next();
        if (token_.kind == TokenKind::word)
            return true;
        if (token_.kind == TokenKind::open) {
            skip_block(depth + 1);
            return false;
        }
        throw_unexpected();
    }

    [[noreturn]] void throw_unexpected()
    {
        if (token_.kind == TokenKind::end)
            throw DatError(tokens_.where(), "a truncated file");
        throw DatError(tokens_.where(), "a key without a value");
    }

    // The items of a block until its ")"; the "(" is taken.
    template <typename Item> void read_items(int depth, Item item)
    {
        if (depth > max_nesting)
            throw DatError(tokens_.where(), "nesting too deep (more than " + std::to_string(max_nesting) + " levels)");
        for (next(); token_.kind != TokenKind::close; next()) {
            if (token_.kind == TokenKind::end)
                throw DatError(tokens_.where(), "a truncated file");
            if (token_.kind == TokenKind::open)
                throw DatError(tokens_.where(), "\"(\" where a key was expected");
            const std::string key(token_.text);
            item(key);
        }
    }

    void skip_block(int depth)
    {
        read_items(depth, [&](const std::string&) { read_value(depth); });
    }

    void read_header()
    {
        read_items(1, [&](const std::string& key) {
            static constexpr std::pair<std::string_view, HeaderField> fields[] = {
                {"name", HeaderField::name},
                {"description", HeaderField::description},
                {"version", HeaderField::version},
                {"date", HeaderField::date},
                {"author", HeaderField::author}};
            if (!read_value(1))
                return;
            for (const auto& [name, field] : fields)
                if (key == name)
                    builder_.set_header(field, token_.text, AtLine(tokens_.line()));
        });
    }

    void read_game()
    {
        bool begun = false;
        std::uint64_t description_line = tokens_.line();
        // The name may follow other keys: the game begins at its name, and
        // the keys before it wait for it.
        std::string description;
        bool has_description = false;
        read_items(1, [&](const std::string& key) {
            if (key == "rom") {
                next();
                if (token_.kind != TokenKind::open)
                    throw DatError(tokens_.where(), "\"(\" missing after rom");
                if (!begun)
                    throw DatError(tokens_.where(), "a rom before its game's name");
                read_rom();
                return;
            }
            if (!read_value(1))
                return;
            if (key == "name" && !begun) {
                builder_.begin_game(token_.text, AtLine(tokens_.line()));
                begun = true;
                if (has_description)
                    builder_.set_description(description, AtLine(description_line));
            } else if (key == "description") {
                if (begun) {
                    builder_.set_description(token_.text, AtLine(tokens_.line()));
                } else {
                    description = token_.text;
                    has_description = true;
                    description_line = tokens_.line();
                }
            }
        });
        if (!begun)
            throw DatError(tokens_.where(), "a game without a name");
        builder_.end_game();
    }

    void read_rom()
    {
        rom_.clear();
        const AtLine start(tokens_.line());
        read_items(2, [&](const std::string& key) {
            if (!read_value(2))
                return;
            if (const auto field = rom_field(key)) {
                // Held past the token: the next one may move the buffer.
                std::string& held = held_[static_cast<std::size_t>(*field)];
                held.assign(token_.text);
                rom_.set(*field, held);
            }
        });
        builder_.add_rom(rom_, start);
    }

    Tokenizer tokens_;
    Token token_;
    CatalogueBuilder builder_;
    RomFields rom_;
    std::array<std::string, rom_field_count> held_; // rom_'s values
};

} // namespace

Catalogue read_text_dat(InputBuffer& input)
{
    // A byte-order mark, as some editors write one.
    if (input.peek() == 0xEF) {
        input.get();
        if (input.get() != 0xBB || input.get() != 0xBF)
            throw DatError(at_line(1), "not a DAT file");
    }
    TextDatReader reader(input);
    return reader.read();
}

} // namespace qvr::catalogues
