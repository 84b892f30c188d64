#include "reports/card_lines.hpp"

#include <utility>

#include "console/console.hpp"
#include "console/device.hpp"
#include "screens/card.hpp"

namespace qvr {

namespace {

// Keeps the console's text as lines; a clear starts afresh, so the card's
// own clear of the screen leaves nothing behind. It never has input.
class LineCapture final : public Device {
public:
    void present(Screen&) override {}
    WaitResult wait(std::string&, int) override { return WaitResult::end; }
    // The transcript's form feeds are the clears, its line feeds the line
    // ends.
    void on_transcript(std::string_view text) override
    {
        for (const char c : text) {
            if (c == '\f') {
                lines_.clear();
                current_.clear();
            } else if (c == '\n') {
                lines_.push_back(std::exchange(current_, {}));
            } else {
                current_ += c;
            }
        }
    }

    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
    std::string current_;
};

} // namespace

std::vector<std::string> card_lines(const gameinfo& release)
{
    LineCapture capture;
    Console console(capture);
    showinfo(console, release);
    console.finish(); // hands the transcript over
    return capture.take();
}

} // namespace qvr
