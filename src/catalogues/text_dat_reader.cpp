// The older text format: blocks of "word ( key value ... )", values quoted
// or bare, any blanks between. "clrmamepro ( ... )" is the header; "game",
// "machine" and "resource" blocks are games, each with "rom ( ... )"
// blocks; any other block or key is passed over, nested to a bound.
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
    std::string text; // a word's, without its quotes
    bool quoted = false;
};

class Tokenizer {
public:
    explicit Tokenizer(InputBuffer& input) : input_(input) {}

    // The next token into token (its text's buffer reused).
    void next(Token& token)
    {
        int c = skip_blanks();
        token.text.clear();
        token.quoted = false;
        token_line_ = line_;
        if (c < 0) {
            token.kind = TokenKind::end;
            return;
        }
        input_.get();
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? TokenKind::open : TokenKind::close;
            return;
        }
        token.kind = TokenKind::word;
        if (c == '"') {
            token.quoted = true;
            read_quoted(token.text);
            return;
        }
        append(token.text, c);
        while ((c = input_.peek()) >= 0 && !is_blank(c) && c != '(' && c != ')' && c != '"')
            append(token.text, input_.get());
    }

    std::string where() const { return at_line(token_line_); }

private:
    static bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

    int skip_blanks()
    {
        int c = 0;
        while ((c = input_.peek()) >= 0 && is_blank(c)) {
            if (c == '\n')
                ++line_;
            input_.get();
        }
        return c;
    }

    void append(std::string& text, int c)
    {
        if (text.size() >= max_value_bytes)
            throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
        text += static_cast<char>(c);
    }

    // A quoted value runs to the next quote; the format has no escapes.
    void read_quoted(std::string& text)
    {
        for (int c = input_.get(); c != '"'; c = input_.get()) {
            if (c < 0)
                throw DatError(where(), "a truncated file (a quote not closed)");
            if (c == '\n')
                ++line_;
            append(text, c);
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
            const std::string name = token_.text;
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
            const std::string key = token_.text;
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
                    builder_.set_header(field, token_.text, tokens_.where());
        });
    }

    void read_game()
    {
        bool begun = false;
        std::string where = tokens_.where();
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
                builder_.begin_game(token_.text, tokens_.where());
                begun = true;
                if (has_description)
                    builder_.set_description(description, where);
            } else if (key == "description") {
                if (begun) {
                    builder_.set_description(token_.text, tokens_.where());
                } else {
                    description = token_.text;
                    has_description = true;
                    where = tokens_.where();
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
        const std::string start = tokens_.where();
        read_items(2, [&](const std::string& key) {
            if (!read_value(2))
                return;
            rom_.set(key, token_.text);
        });
        builder_.add_rom(rom_, start);
    }

    Tokenizer tokens_;
    Token token_;
    CatalogueBuilder builder_;
    RomFields rom_;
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
