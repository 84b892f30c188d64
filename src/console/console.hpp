#pragma once
// The one object the screens talk to: the screen operations and the
// keyboard reads with their pending input.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.hpp"
#include "console/fixed_screen.hpp"
#include "console/fixed_text.hpp"
#include "console/keys.hpp"
#include "console/line_editor.hpp"
#include "console/program_end.hpp"
#include "console/screen.hpp"
#include "console/transcript.hpp"

namespace qvr {

class Console {
public:
    explicit Console(Device& device);
    // The line editor echoes on this console's own screen model.
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console() = default;

    void clear();
    void move(int col, int row);
    // Inline, so that a call goes straight to the model or the transcript:
    // a pipe's writes skip the model's code, a terminal's the transcript's.
    void write(std::string_view text)
    {
        if (model_)
            draw(text);
        else if (transcript_)
            transcript_out_.text(text);
    }
    void endline()
    {
        if (model_)
            draw_line_end();
        else if (transcript_)
            transcript_out_.line_end();
    }
    // write(text), then endline(), in one call.
    void writeline(std::string_view text)
    {
        if (model_)
            draw_line(text);
        else if (transcript_)
            transcript_out_.line(text);
    }
    // A screen known when the program is built: as clear() and its text.
    void show(const FixedScreen& fixed);

    // Keyboard reads. Each waits for a typed line when nothing is pending.
    // The rest of the current line, without its line end (which stays pending).
    std::string readline();
    // The next pending character; U'\r' at the end of the line.
    char32_t readchar();
    // Skips blanks and line ends, then converts the next token; 0 if it is
    // no number.
    std::int32_t readnumber();
    // Skips through the next line end, waiting for a line if none is pending.
    void discard();
    // Waits for Enter and drops the typed line.
    void pause() { discard(); }

    const Screen& screen() const { return screen_; }
    // Draws the final state; called once when the program ends.
    void finish() { present(); }

private:
    // write(), endline() and writeline() on the model, and on the transcript
    // too where the device takes both.
    void draw(std::string_view text);
    void draw_line_end();
    void draw_line(std::string_view text);
    // Edits a line until Enter, then leaves its UTF-8 text in pending_.
    void edit_line();
    // Takes the printable ASCII bytes next in the input as typed characters,
    // a run at a time rather than a key each.
    void take_printable();
    // pending_ becomes the UTF-8 text of the line typed.
    void encode_line();
    Key next_key();
    // Acts on how a wait for input ended: returns for input or a timeout,
    // throws the program's end otherwise.
    void end_wait(WaitResult result);
    [[noreturn]] void ctrl_break(EndReason reason);
    void ensure_pending();
    // Hands the transcript gathered since the last wait to the device, then
    // brings the screen up to date.
    void present();

    Device& device_;
    // Which of the screen model and the transcript stream the device needs,
    // decided once: a pipe pays for no model, a terminal for no transcript.
    const bool model_;
    const bool transcript_;
    Screen screen_;
    KeyDecoder decoder_;
    std::string inbuf_;
    std::size_t inpos_ = 0;
    const bool whole_keys_; // the device gives keys, not bytes
    std::vector<Key> keys_; // whole keys from the device, not yet taken
    std::size_t keys_next_ = 0;
    Key queued_[2]{};
    int queued_count_ = 0;
    int queued_next_ = 0;

    LineEditor editor_;
    // UTF-8 text of the pending line: up to four bytes a character.
    FixedText<char, LineEditor::max_chars * 4> pending_;
    Transcript transcript_out_;
    std::size_t pending_pos_ = 0;
    bool has_pending_ = false;
};

} // namespace qvr
