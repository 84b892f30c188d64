#pragma once
// How the screen reaches the user, chosen once at start: drawn on a
// terminal (PaintedDisplay) or written as a plain transcript
// (TranscriptDisplay). Each appends the bytes to send to out; the device
// sends them.

#include <memory>
#include <string>
#include <string_view>

#include "console/painter.hpp"
#include "console/screen.hpp"

namespace qvr {

class Display {
public:
    virtual ~Display() = default;

    // Before every wait for input and once at the end: what brings the
    // output up to date with the screen model.
    virtual void present(Screen& screen, std::string& out) = 0;
    // A piece of the plain transcript (see Device::on_transcript).
    virtual void on_transcript(std::string_view text, std::string& out) = 0;
    // The window now has this size.
    virtual void resize(int cols, int rows) = 0;
    // The last bytes when the program ends; unusual: not by the Exit option.
    virtual void finish(bool unusual, const Screen& screen, std::string& out) = 0;
};

// Draws the screen model on a terminal and ignores the transcript.
class PaintedDisplay final : public Display {
public:
    void present(Screen& screen, std::string& out) override { painter_.paint(screen, out); }
    void on_transcript(std::string_view, std::string&) override {}
    void resize(int cols, int rows) override { painter_.resize(cols, rows); }
    // Keeps the shell's prompt off the program's last line.
    void finish(bool unusual, const Screen& screen, std::string& out) override
    {
        if (unusual && screen.col() != 0)
            out += "\r\n";
    }

private:
    Painter painter_;
};

// Writes the plain transcript as it comes: a form feed for each clear, the
// text, a line feed for each line end. The screen model is not drawn.
class TranscriptDisplay final : public Display {
public:
    void present(Screen&, std::string&) override {}
    void on_transcript(std::string_view text, std::string& out) override { out += text; }
    void resize(int, int) override {}
    void finish(bool, const Screen&, std::string&) override {}
};

// The display for an output that is (or is not) a terminal.
inline std::unique_ptr<Display> make_display(bool terminal)
{
    // Default-initialised: value-initialising would zero the painter's
    // 16 kB of cells before its constructor blanks them anyway.
    if (terminal)
        return std::make_unique_for_overwrite<PaintedDisplay>();
    return std::make_unique<TranscriptDisplay>();
}

} // namespace qvr
