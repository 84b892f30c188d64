#include "app/card_lines.hpp"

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
    void present(const Screen&) override {}
    WaitResult wait(std::string&, int) override { return WaitResult::end; }
    void on_clear() override
    {
        lines_.clear();
        current_.clear();
    }
    void on_text(std::string_view text) override { current_ += text; }
    void on_line_end() override { lines_.push_back(std::exchange(current_, {})); }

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
    return capture.take();
}

} // namespace qvr
