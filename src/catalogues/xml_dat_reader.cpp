// The XML format, read with expat as a stream of events. No entity is ever
// expanded: a declaration of one stops the parse ("an entity"), so neither
// a billion-laughs file nor an external reference costs anything, and no
// DTD is loaded. The five predefined entities and character references are
// plain text and stay allowed.
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <expat.h>

#include "catalogues/catalogue_builder.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"
#include "catalogues/dat_readers.hpp"

namespace qvr::catalogues {

namespace {

// Where the parse stands, by the elements of interest.
enum class Place { outside, root, header, header_field, game, game_description, other };

// Only these places keep their text; elsewhere expat is given no handler for
// it, and so passes the blanks between elements over without a call.
bool keeps_text(Place place) { return place == Place::header_field || place == Place::game_description; }

// The line of the event expat is reporting, asked only for a fault.
class ParserPlace final : public FaultPlace {
public:
    explicit ParserPlace(XML_Parser parser) : parser_(parser) {}
    std::string where() const override { return at_line(XML_GetCurrentLineNumber(parser_)); }

private:
    XML_Parser parser_;
};

class XmlDatReader {
public:
    XmlDatReader() : parser_(XML_ParserCreate(nullptr)), here_(parser_)
    {
        if (parser_ == nullptr)
            throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, on_start, on_end);
        XML_SetEntityDeclHandler(parser_, on_entity_declaration);
        XML_SetSkippedEntityHandler(parser_, on_skipped_entity);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~XmlDatReader() { XML_ParserFree(parser_); }
    XmlDatReader(const XmlDatReader&) = delete;
    XmlDatReader& operator=(const XmlDatReader&) = delete;

    Catalogue read(InputBuffer& input)
    {
        // Read straight into expat's own buffer, which it would otherwise
        // copy each chunk into.
        constexpr int chunk_bytes = 256 * 1024;
        for (;;) {
            void* chunk = XML_GetBuffer(parser_, chunk_bytes);
            if (chunk == nullptr)
                throw std::bad_alloc();
            const std::size_t got = input.read({static_cast<std::uint8_t*>(chunk), std::size_t{chunk_bytes}});
            const bool last = got == 0;
            if (XML_ParseBuffer(parser_, static_cast<int>(got), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
                fail();
            if (last)
                break;
        }
        if (!seen_root_)
            throw DatError(at_line(1), "not a DAT file");
        return std::move(builder_).finish();
    }

private:
    [[noreturn]] void fail()
    {
        if (fault_)
            std::rethrow_exception(fault_);
        const XML_Error code = XML_GetErrorCode(parser_);
        const std::string where = at_line(XML_GetCurrentLineNumber(parser_));
        switch (code) {
        case XML_ERROR_NO_ELEMENTS:
            if (!seen_root_)
                throw DatError(where, "not a DAT file");
            throw DatError(where, "a truncated file");
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
        case XML_ERROR_PARTIAL_CHAR: throw DatError(where, "a truncated file");
        case XML_ERROR_UNDEFINED_ENTITY:
        case XML_ERROR_RECURSIVE_ENTITY_REF:
        case XML_ERROR_ASYNC_ENTITY:
        case XML_ERROR_BINARY_ENTITY_REF:
        case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
        case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
        case XML_ERROR_ENTITY_DECLARED_IN_PE:
        case XML_ERROR_AMPLIFICATION_LIMIT_BREACH: throw DatError(where, "an entity");
        default: break;
        }
        if (!seen_root_)
            throw DatError(where, "not a DAT file");
        throw DatError(where, std::string("not well-formed XML (") + XML_ErrorString(code) + ")");
    }

    std::string where() const { return here_.where(); }

    // A fault found in a handler: expat is C, so it is kept and the parse
    // stopped rather than thrown through it.
    void stop(std::exception_ptr fault)
    {
        if (!fault_)
            fault_ = std::move(fault);
        XML_StopParser(parser_, XML_FALSE);
    }

    static std::string_view attribute(const XML_Char** attributes, const char* name, bool& found)
    {
        for (const XML_Char** at = attributes; *at != nullptr; at += 2)
            if (std::strcmp(at[0], name) == 0) {
                found = true;
                return at[1];
            }
        found = false;
        return {};
    }

    void start(const char* name, const XML_Char** attributes)
    {
        if (++depth_ > max_nesting)
            throw DatError(where(), "nesting too deep (more than " + std::to_string(max_nesting) + " levels)");
        places_[depth_] = enter(name, attributes);
        take_text_in(places_[depth_]);
    }

    void take_text_in(Place place) { XML_SetCharacterDataHandler(parser_, keeps_text(place) ? on_text : nullptr); }

    Place enter(std::string_view name, const XML_Char** attributes)
    {
        const Place parent = places_[depth_ - 1];
        switch (parent) {
        case Place::outside:
            if (name != "datafile" && name != "mame")
                throw DatError(where(), "not a DAT file");
            seen_root_ = true;
            return Place::root;
        case Place::root:
            if (name == "header")
                return Place::header;
            if (name == "game" || name == "machine") {
                bool found = false;
                builder_.begin_game(attribute(attributes, "name", found), here_);
                return Place::game;
            }
            return Place::other;
        case Place::header: return header_field(name) ? Place::header_field : Place::other;
        case Place::game:
            if (name == "description") {
                text_.clear();
                return Place::game_description;
            }
            if (name == "rom")
                add_rom(attributes);
            return Place::other;
        default: return Place::other;
        }
    }

    bool header_field(std::string_view name)
    {
        static constexpr std::pair<std::string_view, HeaderField> fields[] = {{"name", HeaderField::name},
                                                                              {"description", HeaderField::description},
                                                                              {"version", HeaderField::version},
                                                                              {"date", HeaderField::date},
                                                                              {"author", HeaderField::author}};
        for (const auto& [field_name, field] : fields)
            if (name == field_name) {
                header_field_ = field;
                text_.clear();
                return true;
            }
        return false;
    }

    void add_rom(const XML_Char** attributes)
    {
        rom_.clear();
        for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
            const std::string_view key = at[0];
            const std::string_view value = at[1];
            if (value.size() > max_value_bytes && key != "crc" && key != "md5" && key != "sha1" && key != "sha256")
                throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
            if (const auto field = rom_field(key))
                rom_.set(*field, value);
        }
        builder_.add_rom(rom_, here_);
    }

    void end()
    {
        switch (places_[depth_]) {
        case Place::header_field: builder_.set_header(header_field_, text_, here_); break;
        case Place::game_description: builder_.set_description(text_, here_); break;
        case Place::game: builder_.end_game(); break;
        default: break;
        }
        --depth_;
        take_text_in(places_[depth_]);
    }

    void text(std::string_view data)
    {
        if (text_.size() + data.size() > max_value_bytes)
            throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
        text_.append(data);
    }

    template <typename Step> static void guarded(void* data, Step step)
    {
        auto* self = static_cast<XmlDatReader*>(data);
        if (self->fault_)
            return;
        try {
            step(*self);
        } catch (const DatError&) {
            self->stop(std::current_exception());
        }
    }

    static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(data, [&](XmlDatReader& self) { self.start(name, attributes); });
    }
    static void XMLCALL on_end(void* data, const XML_Char*)
    {
        guarded(data, [](XmlDatReader& self) { self.end(); });
    }
    static void XMLCALL on_text(void* data, const XML_Char* text, int length)
    {
        guarded(data, [&](XmlDatReader& self) { self.text({text, static_cast<std::size_t>(length)}); });
    }
    static void XMLCALL on_entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                              const XML_Char*, const XML_Char*, const XML_Char*)
    {
        guarded(data, [](const XmlDatReader& self) -> void { throw DatError(self.where(), "an entity"); });
    }
    static void XMLCALL on_skipped_entity(void* data, const XML_Char*, int)
    {
        guarded(data, [](const XmlDatReader& self) -> void { throw DatError(self.where(), "an entity"); });
    }

    XML_Parser parser_;
    ParserPlace here_;
    CatalogueBuilder builder_;
    std::exception_ptr fault_;
    Place places_[max_nesting + 1] = {Place::outside};
    int depth_ = 0;
    bool seen_root_ = false;
    HeaderField header_field_ = HeaderField::name;
    std::string text_;
    RomFields rom_;
};

} // namespace

Catalogue read_xml_dat(InputBuffer& input)
{
    XmlDatReader reader;
    return reader.read(input);
}

} // namespace qvr::catalogues
