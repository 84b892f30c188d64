/*
 * Drives the screen and transcript output and turns keyboard input into whole edited lines for the
 * reads. A read that finds no pending line edits one: keys come from a queue, then from buffered
 * input, and only when both are empty does the console present its output and wait on the device.
 * Enter leaves the line as UTF-8 in one buffer, which the reads consume through a shared position.
 * Its line end stays pending until discard() or a number read passes it. Ctrl-Break, ended input
 * and termination leave as a thrown ProgramEnd.
 */
#include "console/console.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "console/utf8.hpp"

namespace qvr {

namespace {

// Counted in characters, not bytes. A run of 40 digits is read as two numbers, the first 32 and
// then the remaining 8.
constexpr std::size_t max_number_chars = 32;

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A signed decimal number in the 32-bit range, or "$" and hexadecimal digits
// taken as a 32-bit pattern; anything else is 0.
std::int32_t to_number(std::string_view token)
{
    if (token.empty())
        return 0;
    if (token[0] == '$') {
        token.remove_prefix(1);
        if (token.empty())
            return 0;
        std::uint64_t value = 0;
        for (char c : token) {
            const int digit = hex_value(c);
            if (digit < 0)
                return 0;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so value stays below 2^36 and cannot wrap however long the
            // token is.
            if (value > std::numeric_limits<std::uint32_t>::max())
                return 0;
        }
        // The upper half of the range comes out negative: $FFFFFFFF gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        token.remove_prefix(1);
        if (token.empty())
            return 0;
    }
    // The negative side reaches one further: -2147483648 is accepted, while 2147483648 gives 0.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        if (value > limit)
            return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

// The editor holds a pointer to this object's screen_, or null without a model, when typing still
// edits the line but echoes nowhere. model_ is declared before editor_, so it is already set when
// tested here.
Console::Console(Device& device)
    : device_(device), model_(device.shows_screen()), transcript_(device.takes_transcript()),
      decoder_(device.input_timing()), whole_keys_(device.gives_keys()), editor_(model_ ? &screen_ : nullptr),
      transcript_out_(device)
{
}

void Console::present()
{
    if (transcript_)
        transcript_out_.hand_over();
    device_.present(screen_);
}

void Console::clear()
{
    if (model_)
        screen_.clear();
    if (transcript_)
        transcript_out_.clear();
}

void Console::show(const FixedScreen& fixed)
{
    if (model_)
        screen_.show(fixed);
    if (transcript_) {
        transcript_out_.clear();
        transcript_out_.text(fixed.transcript());
    }
}

void Console::move(int col, int row)
{
    if (model_)
        screen_.move(col, row);
}

// write() calls this only with model_ set, so the model is not checked again.
void Console::draw(std::string_view text)
{
    screen_.write(text);
    if (transcript_)
        transcript_out_.text(text);
}

void Console::draw_line_end()
{
    screen_.endline();
    if (transcript_)
        transcript_out_.line_end();
}

void Console::draw_line(std::string_view text)
{
    screen_.write(text);
    screen_.endline();
    if (transcript_)
        transcript_out_.line(text);
}

Key Console::next_key()
{
    for (;;) {
        if (queued_next_ < queued_count_)
            return queued_[queued_next_++];
        queued_next_ = queued_count_ = 0;
        if (inpos_ < inbuf_.size()) {
            // One byte may finish no key, one or two. With no input timing, Esc then "a" gives
            // clear_line and the character; the second stays queued for the next call.
            queued_count_ = decoder_.push(static_cast<unsigned char>(inbuf_[inpos_++]), queued_);
            if (queued_count_ != 0) {
                queued_next_ = 1;
                return queued_[0];
            }
            continue;
        }
        inbuf_.clear();
        inpos_ = 0;
        if (whole_keys_) {
            if (keys_next_ < keys_.size())
                return keys_[keys_next_++];
            keys_.clear();
            keys_next_ = 0;
            present();
            end_wait(device_.wait_keys(keys_));
            continue;
        }
        present();
        // Without timing, an open Esc waits for its next byte however long.
        const bool timed = decoder_.timing() == InputTiming::typed;
        // Only an open escape sequence on a timed device limits the wait; otherwise it blocks
        // until something happens.
        const int timeout = timed && decoder_.waiting() ? escape_wait_ms : -1;
        const WaitResult result = device_.wait(inbuf_, timeout);
        // The expired key is queued, end_wait() returns for a timeout, and the next pass hands the
        // key out.
        if (result == WaitResult::timeout && decoder_.waiting()) {
            queued_[0] = decoder_.expire();
            queued_count_ = 1;
        }
        if (result != WaitResult::data)
            end_wait(result);
    }
}

void Console::end_wait(WaitResult result)
{
    switch (result) {
    case WaitResult::data:
    case WaitResult::timeout: return;
    case WaitResult::end: throw ProgramEnd{EndReason::input_ended, 0};
    case WaitResult::interrupt: ctrl_break(EndReason::ctrl_break_signal);
    case WaitResult::terminate: throw ProgramEnd{EndReason::terminated, device_.terminate_code()};
    }
}

void Console::ctrl_break(EndReason reason)
{
    // Everything typed ahead goes, both here and in the device, so no later read can see it.
    inbuf_.clear();
    inpos_ = 0;
    queued_count_ = queued_next_ = 0;
    keys_.clear();
    keys_next_ = 0;
    device_.drop_typeahead();
    // The screen shows the partly typed line as its echo; the transcript
    // gets it here.
    if (transcript_) {
        // Overwriting pending_ is harmless: keys are read only while a line is being edited, when
        // no earlier line is pending.
        encode_line();
        transcript_out_.text(pending_.view());
    }
    write("^C");
    endline();
    throw ProgramEnd{reason, 0};
}

void Console::take_printable()
{
    const char* run = inbuf_.data() + inpos_;
    const std::size_t n = decoder_.take_printable(std::string_view(run, inbuf_.size() - inpos_));
    // Moves past the whole run even where the editor drops characters beyond its longest line.
    inpos_ += n;
    editor_.type(std::string_view(run, n));
}

void Console::encode_line()
{
    // Written without bounds checks: pending_ has four bytes for each character the editor can
    // hold.
    char* const start = pending_.data();
    char* end = start;
    for (char32_t ch : editor_.line())
        end = utf8::encode(ch, end);
    pending_.resize(static_cast<std::size_t>(end - start));
}

void Console::edit_line()
{
    editor_.start();
    for (;;) {
        // Queued keys were typed before the bytes still in inbuf_, so a run is taken only once the
        // queue is empty.
        if (queued_next_ == queued_count_ && inpos_ < inbuf_.size())
            take_printable();
        const Key key = next_key();
        if (key.kind == KeyKind::enter) {
            // One conversion serves the transcript and the reads.
            encode_line();
            if (model_)
                screen_.endline();
            if (transcript_)
                transcript_out_.line(pending_.view());
            editor_.commit();
            return;
        }
        if (key.kind == KeyKind::ctrl_break)
            ctrl_break(EndReason::ctrl_break_key);
        editor_.edit(key);
    }
}

void Console::ensure_pending()
{
    if (has_pending_)
        return;
    edit_line();
    pending_pos_ = 0;
    has_pending_ = true;
}

// Leaves the position at the line end with the line still pending, so a second call returns an
// empty string without waiting until discard() is called.
std::string Console::readline()
{
    ensure_pending();
    std::string text(pending_.view().substr(pending_pos_));
    pending_pos_ = pending_.size();
    return text;
}

char32_t Console::readchar()
{
    ensure_pending();
    // The position does not move, so repeated calls keep returning U'\r'.
    if (pending_pos_ == pending_.size())
        return U'\r';
    return utf8::next(pending_.view(), pending_pos_);
}

// Stops right after the token: with "12 -7" pending, the first call returns 12 and the next skips
// the blank and returns -7.
std::int32_t Console::readnumber()
{
    for (;;) {
        ensure_pending();
        while (pending_pos_ < pending_.size() && pending_[pending_pos_] == ' ')
            ++pending_pos_;
        if (pending_pos_ == pending_.size()) {
            has_pending_ = false; // the line end is skipped like a blank
            continue;
        }
        const std::size_t start = pending_pos_;
        std::size_t chars = 0;
        while (pending_pos_ < pending_.size() && pending_[pending_pos_] != ' ' && chars < max_number_chars) {
            utf8::next(pending_.view(), pending_pos_);
            ++chars;
        }
        return to_number(pending_.view().substr(start, pending_pos_ - start));
    }
}

void Console::discard()
{
    // A line typed here still reaches the transcript and the copy keys, but has_pending_ stays
    // false, so no read sees it.
    if (!has_pending_)
        edit_line();
    has_pending_ = false;
}

} // namespace qvr
