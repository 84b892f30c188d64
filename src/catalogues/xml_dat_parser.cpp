/*
 * Turns expat's events over an XML DAT into calls on a CatalogueBuilder. Bytes come in through
 * parse, or through buffer followed by parse_buffer; expat then calls the static handlers, which
 * reach the object through guarded. start and end keep a stack of places, and the parent's place
 * decides what an element means. Text gathers in one shared buffer until its element ends. A
 * DatError thrown on the way is kept and stops the parse; the caller is told false and gets the
 * error from fault.
 */
#include "catalogues/xml_dat_parser.hpp"

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace qvr::catalogues {

namespace {

// expat lists attributes as name, value, name, value, then a null, hence the step of two. A
// missing attribute gives an empty view, just as one written empty does.
std::string_view attribute(const XML_Char** attributes, const char* name)
{
    for (const XML_Char** at = attributes; *at != nullptr; at += 2)
        if (std::strcmp(at[0], name) == 0)
            return at[1];
    return {};
}

} // namespace

XmlDatParser::XmlDatParser(CatalogueBuilder& builder)
    : parser_(XML_ParserCreate(nullptr)), here_(parser_), builder_(builder)
{
    if (parser_ == nullptr)
        throw std::bad_alloc();
    // The handlers get this pointer back as their data, so the object must stay at its address
    // while expat holds it.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, on_start, on_end);
    XML_SetEntityDeclHandler(parser_, on_entity_declaration);
    // Where a DTD was left unread, expat reports a reference to an undeclared entity here instead
    // of failing, and its text would silently go missing.
    XML_SetSkippedEntityHandler(parser_, on_skipped_entity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlDatParser::~XmlDatParser() { XML_ParserFree(parser_); }

bool XmlDatParser::parse(std::span<const std::uint8_t> bytes, bool last)
{
    // In slices, so that expat's copy of them stays small: a parser for
    // each core holds one.
    constexpr std::size_t slice = 64 * 1024;
    // Runs once even for no bytes, so that an empty last call still tells expat the file has
    // ended. 150 KiB go in as 64, 64 and 22, and only the third may carry the end.
    do {
        const std::span<const std::uint8_t> part = bytes.first(std::min(bytes.size(), slice));
        bytes = bytes.subspan(part.size());
        if (XML_Parse(parser_, reinterpret_cast<const char*>(part.data()), static_cast<int>(part.size()),
                      last && bytes.empty() ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            return false;
    } while (!bytes.empty());
    return true;
}

// To be filled, then followed by parse_buffer with no more bytes than were asked for here; the
// count must fit an int.
std::span<std::uint8_t> XmlDatParser::buffer(std::size_t bytes)
{
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(bytes));
    if (buffer == nullptr)
        throw std::bad_alloc();
    return {static_cast<std::uint8_t*>(buffer), bytes};
}

bool XmlDatParser::parse_buffer(std::size_t bytes, bool last)
{
    return XML_ParseBuffer(parser_, static_cast<int>(bytes), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

std::exception_ptr XmlDatParser::fault() const
{
    // Comes before expat's own code, which after a stop says only that the parse was aborted.
    if (fault_)
        return fault_;
    const XML_Error code = XML_GetErrorCode(parser_);
    const std::string at = where();
    switch (code) {
    // expat gives this code both for a file without any element and for one that ends inside its
    // root; seen_root_ tells them apart.
    case XML_ERROR_NO_ELEMENTS:
        if (!seen_root_)
            return std::make_exception_ptr(DatError(at, "not a DAT file"));
        return std::make_exception_ptr(DatError(at, "a truncated file"));
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
    case XML_ERROR_PARTIAL_CHAR: return std::make_exception_ptr(DatError(at, "a truncated file"));
    case XML_ERROR_UNDEFINED_ENTITY:
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_ASYNC_ENTITY:
    case XML_ERROR_BINARY_ENTITY_REF:
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
    case XML_ERROR_ENTITY_DECLARED_IN_PE:
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH: return std::make_exception_ptr(DatError(at, "an entity"));
    default: break;
    }
    // Bad syntax before a known root means some other kind of file, not a damaged DAT.
    if (!seen_root_)
        return std::make_exception_ptr(DatError(at, "not a DAT file"));
    return std::make_exception_ptr(DatError(at, std::string("not well-formed XML (") + XML_ErrorString(code) + ")"));
}

// A fault found in a handler: expat is C, so it is kept and the parse
// stopped rather than thrown through it.
void XmlDatParser::stop(std::exception_ptr fault)
{
    if (!fault_)
        fault_ = std::move(fault);
    XML_StopParser(parser_, XML_FALSE);
}

void XmlDatParser::start(const char* name, const XML_Char** attributes)
{
    // Checked before places_ is written: its last index is max_nesting, as index 0 stands for
    // outside the root.
    if (++depth_ > max_nesting)
        throw DatError(where(), "nesting too deep (more than " + std::to_string(max_nesting) + " levels)");
    places_[depth_] = enter(name, attributes);
    take_text_in(places_[depth_]);
}

void XmlDatParser::take_text_in(Place place)
{
    // A child of a kept element is Place::other, so its text is dropped, and end puts the handler
    // back for the parent: "a<b>x</b>c" in a description gives "ac".
    XML_SetCharacterDataHandler(parser_, keeps_text(place) ? on_text : nullptr);
}

XmlDatParser::Place XmlDatParser::enter(std::string_view name, const XML_Char** attributes)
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
            builder_.begin_game(attribute(attributes, "name"), here_);
            return Place::game;
        }
        return Place::other;
    case Place::header: return header_field(name) ? Place::header_field : Place::other;
    case Place::game:
        if (name == "description") {
            text_.clear();
            return Place::game_description;
        }
        // A rom is read wholly from its attributes; its own place is other, so whatever it
        // contains is ignored.
        if (name == "rom")
            add_rom(attributes);
        return Place::other;
    // Whatever lies under other is other too, so a rom counts only as a direct child of a game.
    default: return Place::other;
    }
}

bool XmlDatParser::header_field(std::string_view name)
{
    static constexpr std::pair<std::string_view, HeaderField> fields[] = {{"name", HeaderField::name},
                                                                          {"description", HeaderField::description},
                                                                          {"version", HeaderField::version},
                                                                          {"date", HeaderField::date},
                                                                          {"author", HeaderField::author}};
    for (const auto& [field_name, field] : fields)
        if (name == field_name) {
            // Remembered for end, which sees only the place and not which field it was.
            header_field_ = field;
            text_.clear();
            return true;
        }
    return false;
}

void XmlDatParser::add_rom(const XML_Char** attributes)
{
    rom_.clear();
    for (const XML_Char** at = attributes; *at != nullptr; at += 2) {
        const std::string_view key = at[0];
        const std::string_view value = at[1];
        // The bound holds for keys rom_field does not know as well; the four hash keys are exempt
        // from it.
        if (value.size() > max_value_bytes && key != "crc" && key != "md5" && key != "sha1" && key != "sha256")
            throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
        if (const auto field = rom_field(key))
            rom_.set(*field, value);
    }
    // The values are expat's strings, good only until the start handler returns, so the rom is
    // handed over within it.
    builder_.add_rom(rom_, here_);
}

void XmlDatParser::end()
{
    // Acts on the closing element's place, so it must run before depth_ drops to the parent.
    switch (places_[depth_]) {
    case Place::header_field: builder_.set_header(header_field_, text_, here_); break;
    case Place::game_description: builder_.set_description(text_, here_); break;
    case Place::game: builder_.end_game(); break;
    default: break;
    }
    --depth_;
    take_text_in(places_[depth_]);
}

void XmlDatParser::text(std::string_view data)
{
    // expat may deliver one value in several calls, "a &amp; b" for instance, so the bound is on
    // the sum.
    if (text_.size() + data.size() > max_value_bytes)
        throw DatError(where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
    text_.append(data);
}

template <typename Step> void XmlDatParser::guarded(void* data, Step step)
{
    auto* self = static_cast<XmlDatParser*>(data);
    // expat may still make a few calls after a stop; they must not touch the builder, or a depth_
    // that start left past the end of places_.
    if (self->fault_)
        return;
    try {
        step(*self);
    } catch (const DatError&) {
        self->stop(std::current_exception());
    }
}

void XMLCALL XmlDatParser::on_start(void* data, const XML_Char* name, const XML_Char** attributes)
{
    guarded(data, [&](XmlDatParser& self) { self.start(name, attributes); });
}

void XMLCALL XmlDatParser::on_end(void* data, const XML_Char*)
{
    guarded(data, [](XmlDatParser& self) { self.end(); });
}

void XMLCALL XmlDatParser::on_text(void* data, const XML_Char* text, int length)
{
    // The text has no terminating null; only the length bounds it.
    guarded(data, [&](XmlDatParser& self) { self.text({text, static_cast<std::size_t>(length)}); });
}

void XMLCALL XmlDatParser::on_entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                                 const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    guarded(data, [](const XmlDatParser& self) -> void { throw DatError(self.where(), "an entity"); });
}

void XMLCALL XmlDatParser::on_skipped_entity(void* data, const XML_Char*, int)
{
    guarded(data, [](const XmlDatParser& self) -> void { throw DatError(self.where(), "an entity"); });
}

} // namespace qvr::catalogues
