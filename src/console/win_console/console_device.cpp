/*
 * Runs the program on a Win32 console reached through ConsoleApi: the modes found there are saved,
 * replaced for the run and put back once. Painted output and transcript text both gather in
 * pending_out_, which flush passes to send, the single place that writes. A write that does not
 * succeed sets output_gone_; from then on further output is dropped and both waits answer end.
 * Console input arrives as records in wait_keys and piped input as bytes in wait, and both leave
 * every state but ready to ending_wait.
 */
#include "console/win_console/console_device.hpp"

#include <utility>

#include "console/screen.hpp"
#include "console/win_console/console_modes.hpp"
#include "console/win_console/ending_codes.hpp"
#include "console/win_console/win32_values.hpp"

namespace qvr {

namespace {

constexpr std::size_t transcript_flush_size = 64 * 1024;

} // namespace

ConsoleDevice::ConsoleDevice(std::unique_ptr<ConsoleApi> api) : api_(std::move(api))
{
    saved_.input_mode = api_->input_mode();
    saved_.output_mode = api_->output_mode();
    console_input_ = saved_.input_mode.has_value();
    if (saved_.output_mode)
        saved_.output_code_page = api_->output_code_page();
    // Armed before the first change, so that nothing changed is left behind.
    api_->arm_restore(saved_);
    restored_ = false;
    // Has to run before the display is made: it settles painted_, which picks the display and lets
    // follow_window_size do its work.
    enter_console_modes();
    display_ = make_display(painted_);
    follow_window_size();
}

ConsoleDevice::~ConsoleDevice() { restore(); }

void ConsoleDevice::enter_console_modes()
{
    if (saved_.input_mode)
        api_->set_input_mode(raw_input_mode(*saved_.input_mode));
    // painted_ stays false for a pipe or a file, and when both modes are refused; the second is
    // tried only after the first fails.
    if (saved_.output_mode) {
        api_->set_output_code_page(win32::cp_utf8);
        // A console that interprets no terminal sequences at all (before
        // Windows 10) gets the plain transcript instead of the sequences.
        painted_ = api_->set_output_mode(vt_output_mode(*saved_.output_mode)) ||
                   api_->set_output_mode(vt_output_mode_without_delayed_wrap(*saved_.output_mode));
    }
}

void ConsoleDevice::restore()
{
    if (restored_)
        return;
    if (saved_.input_mode)
        api_->set_input_mode(*saved_.input_mode);
    if (saved_.output_mode)
        api_->set_output_mode(*saved_.output_mode);
    if (saved_.output_code_page)
        api_->set_output_code_page(*saved_.output_code_page);
    // Disarmed last, so that a crash halfway through the calls above still puts the console back.
    api_->disarm_restore();
    restored_ = true;
}

// A changed size makes the next paint draw everything afresh, so it is
// passed on only when it changed.
void ConsoleDevice::follow_window_size()
{
    if (!painted_)
        return;
    // window_ starts as 0 by 0, so the first size read, say 120 by 30, counts as a change.
    const WindowSize size = api_->window_size().value_or(WindowSize{screen_cols, screen_rows});
    if (size.cols == window_.cols && size.rows == window_.rows)
        return;
    window_ = size;
    display_->resize(size.cols, size.rows);
}

void ConsoleDevice::present(Screen& screen)
{
    // Kept, not owned, for take_records to repaint on a resize: the screen has to outlive the
    // waits that follow.
    screen_ = &screen;
    // With piped input no resize event arrives: the size is checked anew.
    follow_window_size();
    display_->present(screen, pending_out_);
    flush();
}

void ConsoleDevice::flush()
{
    if (!pending_out_.empty()) {
        send(pending_out_);
        // Emptied even when send dropped the bytes, so nothing piles up once the output is gone.
        pending_out_.clear();
    }
}

void ConsoleDevice::send(std::string_view bytes)
{
    if (output_gone_ || bytes.empty())
        return;
    const WriteResult result = api_->write(bytes);
    if (result == WriteResult::written)
        return;
    output_gone_ = true;
    // A reader that went away leaves write_error_ unset, and final_end then reports the end it was
    // given.
    if (result == WriteResult::failed)
        write_error_ = api_->write_error();
}

std::optional<WaitResult> ConsoleDevice::ending_wait(InputWait state)
{
    switch (state) {
    case InputWait::ready: return std::nullopt;
    case InputWait::timeout: return WaitResult::timeout;
    case InputWait::failed: return WaitResult::end;
    case InputWait::woken: break;
    }
    const std::optional<std::uint32_t> event = api_->take_control_event();
    const std::optional<ProgramEnd> end = event ? ending_for_control_event(*event) : std::nullopt;
    // Woken without an event, or by one that ends nothing: the caller's loop waits again.
    if (!end)
        return std::nullopt;
    if (end->reason == EndReason::ctrl_break_signal)
        return WaitResult::interrupt;
    terminate_code_ = end->code;
    return WaitResult::terminate;
}

void ConsoleDevice::take_records(std::vector<Key>& keys)
{
    for (const ConsoleInput& record : records_) {
        if (record.kind == ConsoleInput::Kind::key) {
            const KeyRun run = translator_.translate(record.key);
            // One event can give several keys or none: a count of 3 appends the key three times.
            keys.insert(keys.end(), static_cast<std::size_t>(run.count), run.key);
        } else if (record.kind == ConsoleInput::Kind::resize && screen_ != nullptr) {
            present(*screen_);
        }
    }
    records_.clear();
}

WaitResult ConsoleDevice::wait_keys(std::vector<Key>& keys)
{
    const std::size_t before = keys.size();
    for (;;) {
        // Tested on every turn, since a repaint inside take_records may just have lost the output.
        if (output_gone_)
            return WaitResult::end;
        const InputWait state = api_->wait_input(-1);
        if (state == InputWait::ready) {
            if (!api_->read_console(records_))
                return WaitResult::end;
            take_records(keys);
            if (keys.size() > before)
                return WaitResult::data;
        } else if (const std::optional<WaitResult> result = ending_wait(state)) {
            return *result;
        }
    }
}

WaitResult ConsoleDevice::wait(std::string& bytes, int timeout_ms)
{
    const std::size_t before = bytes.size();
    for (;;) {
        if (output_gone_)
            return WaitResult::end;
        const InputWait state = api_->wait_input(timeout_ms);
        if (state == InputWait::ready) {
            // Bytes that came with the end of the input are delivered first: 3 new bytes give
            // data, none give end.
            if (!api_->read_bytes(bytes))
                return bytes.size() > before ? WaitResult::data : WaitResult::end;
            if (bytes.size() > before)
                return WaitResult::data;
        } else if (const std::optional<WaitResult> result = ending_wait(state)) {
            return *result;
        }
    }
}

void ConsoleDevice::drop_typeahead()
{
    if (console_input_)
        api_->flush_console_input();
}

void ConsoleDevice::on_transcript(std::string_view text)
{
    display_->on_transcript(text, pending_out_);
    // A long transcript goes out as it grows rather than all at the next wait.
    if (pending_out_.size() >= transcript_flush_size)
        flush();
}

void ConsoleDevice::close(const ProgramEnd& end, const Screen& screen)
{
    // The closing output is sent before restore, while the console still has the modes and code
    // page it was made for.
    display_->finish(end.reason != EndReason::exit_option, screen, pending_out_);
    flush();
    restore();
}

ProgramEnd ConsoleDevice::final_end(const ProgramEnd& end) const
{
    if (write_error_)
        return ProgramEnd{EndReason::output_failed, static_cast<int>(*write_error_)};
    return end;
}

} // namespace qvr
