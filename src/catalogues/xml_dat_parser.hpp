#pragma once
// One expat parser over the XML format, its events handed to a
// CatalogueBuilder. No entity is ever expanded: a declaration of one stops
// the parse ("an entity"), so neither a billion-laughs file nor an external
// reference costs anything, and no DTD is loaded. The five predefined
// entities and character references are plain text and stay allowed.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include <expat.h>

#include "catalogues/catalogue_builder.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"

namespace qvr::catalogues {

class XmlDatParser {
public:
    // builder: given what the parse finds, and kept past the parser, whose
    // memory (expat's) goes with it.
    explicit XmlDatParser(CatalogueBuilder& builder);
    ~XmlDatParser();
    XmlDatParser(const XmlDatParser&) = delete;
    XmlDatParser& operator=(const XmlDatParser&) = delete;

    // Parses the next bytes (the last: the end of the file); false once a
    // fault is found, which fault() then gives.
    bool parse(std::span<const std::uint8_t> bytes, bool last);
    // The same, over bytes read into expat's own buffer, which it would
    // otherwise copy them into.
    std::span<std::uint8_t> buffer(std::size_t bytes);
    bool parse_buffer(std::size_t bytes, bool last);

    // The first fault, as the DatError that names it.
    std::exception_ptr fault() const;
    [[noreturn]] void fail() const { std::rethrow_exception(fault()); }

    bool seen_root() const { return seen_root_; }
    // Elements open, the root's included.
    int depth() const { return depth_; }

private:
    // Where the parse stands, by the elements of interest.
    enum class Place { outside, root, header, header_field, game, game_description, other };

    // Only these places keep their text; elsewhere expat is given no handler
    // for it, and so passes the blanks between elements over without a call.
    static bool keeps_text(Place place) { return place == Place::header_field || place == Place::game_description; }

    // The line of the event expat is reporting, asked only for a fault.
    class ParserPlace final : public FaultPlace {
    public:
        explicit ParserPlace(XML_Parser parser) : parser_(parser) {}
        std::string where() const override { return at_line(XML_GetCurrentLineNumber(parser_)); }

    private:
        XML_Parser parser_;
    };

    std::string where() const { return here_.where(); }
    void stop(std::exception_ptr fault);

    void start(const char* name, const XML_Char** attributes);
    Place enter(std::string_view name, const XML_Char** attributes);
    void take_text_in(Place place);
    bool header_field(std::string_view name);
    void add_rom(const XML_Char** attributes);
    void end();
    void text(std::string_view data);

    template <typename Step> static void guarded(void* data, Step step);
    static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL on_end(void* data, const XML_Char*);
    static void XMLCALL on_text(void* data, const XML_Char* text, int length);
    static void XMLCALL on_entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                              const XML_Char*, const XML_Char*, const XML_Char*);
    static void XMLCALL on_skipped_entity(void* data, const XML_Char*, int);

    XML_Parser parser_;
    ParserPlace here_;
    CatalogueBuilder& builder_;
    std::exception_ptr fault_; // found in a handler
    Place places_[max_nesting + 1] = {Place::outside};
    int depth_ = 0;
    bool seen_root_ = false;
    HeaderField header_field_ = HeaderField::name;
    std::string text_;
    RomFields rom_;
};

} // namespace qvr::catalogues
