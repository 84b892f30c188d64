#pragma once
// The line being typed: the editing keys applied to it, each character
// echoed on the screen model where there is one, and the last line ended
// with Enter kept for the keys that copy from it. Inline: every typed key
// passes through here.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/fixed_text.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"

namespace qvr {

class LineEditor {
public:
    static constexpr std::size_t max_chars = 126;
    using Line = FixedText<char32_t, max_chars>;

    // echo_on: the screen model that shows the typing, or none.
    explicit LineEditor(Screen* echo_on) : screen_(echo_on) {}

    const Line& line() const { return line_; }
    void start() { line_.clear(); }
    // Printable ASCII typed as a run; past the longest line the keys are
    // dropped, as edit() drops a character.
    void type(std::string_view run)
    {
        const std::size_t echoed = std::min(run.size(), max_chars - line_.size());
        for (std::size_t i = 0; i < echoed; ++i)
            echo(static_cast<unsigned char>(run[i]));
    }
    // Any key but Enter and Ctrl-C, which end the line for the caller.
    void edit(Key key)
    {
        switch (key.kind) {
        case KeyKind::character:
            if (line_.size() < max_chars)
                echo(key.ch);
            break;
        case KeyKind::backspace:
            if (!line_.empty())
                unecho();
            break;
        case KeyKind::clear_line:
            while (!line_.empty())
                unecho();
            break;
        case KeyKind::copy_char:
            if (line_.size() < previous_.size() && line_.size() < max_chars)
                echo(previous_[line_.size()]);
            break;
        case KeyKind::copy_rest:
            while (line_.size() < previous_.size() && line_.size() < max_chars)
                echo(previous_[line_.size()]);
            break;
        case KeyKind::enter:
        case KeyKind::ctrl_break:
        case KeyKind::none:
        case KeyKind::ignored: break;
        }
    }
    // The line was ended with Enter: the next one copies from it.
    void commit() { previous_.assign(line_); }

private:
    void echo(char32_t ch)
    {
        line_.push_back(ch);
        if (screen_ != nullptr)
            screen_->put(ch);
    }
    void unecho()
    {
        line_.pop_back();
        if (screen_ != nullptr)
            screen_->backspace();
    }

    Screen* screen_;
    Line line_;     // the line being edited
    Line previous_; // the last line completed with Enter
};

} // namespace qvr
