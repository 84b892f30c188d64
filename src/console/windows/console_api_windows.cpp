#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "console/system.hpp"
#include "console/win_console/console_api.hpp"
#include "console/win_console/ending_codes.hpp"
#include "console/win_console/piped_input.hpp"

namespace qvr {

namespace {

// The one process-wide object of this backend: what the console control
// handler (which Windows runs on a thread of its own) and the crash filter
// reach. saved is written before armed is set, and read only after.
struct ProcessConsole {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE wake = nullptr; // set when a control event arrives
    std::atomic<long> control_event{-1};
    std::atomic<bool> armed{false};
    SavedConsole saved;
};
ProcessConsole process_console;

// How long a closed window, a logoff or a shutdown waits for the program
// to end by itself; Windows ends it when the handler returns, and gives it
// five seconds at most.
constexpr DWORD control_end_grace_ms = 3000;

void restore_process_console()
{
    if (!process_console.armed.exchange(false))
        return;
    const SavedConsole& saved = process_console.saved;
    if (saved.input_mode)
        SetConsoleMode(process_console.input, *saved.input_mode);
    if (saved.output_mode)
        SetConsoleMode(process_console.output, *saved.output_mode);
    if (saved.output_code_page)
        SetConsoleOutputCP(*saved.output_code_page);
}

BOOL WINAPI on_control_event(DWORD event)
{
    const std::optional<ProgramEnd> end = ending_for_control_event(event);
    if (!end)
        return FALSE;
    process_console.control_event.store(static_cast<long>(event));
    SetEvent(process_console.wake);
    if (end->reason == EndReason::terminated) {
        // The console goes back first, whatever the program manages after.
        restore_process_console();
        Sleep(control_end_grace_ms);
    }
    return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*)
{
    restore_process_console();
    return EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void on_abort(int number)
{
    restore_process_console();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

std::optional<std::uint32_t> console_mode(HANDLE handle)
{
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::nullopt;
    return mode;
}

// The standard input's calls when it is no console.
class Win32InputStream final : public InputStream {
public:
    explicit Win32InputStream(HANDLE input) : input_(input), pipe_(GetFileType(input) == FILE_TYPE_PIPE) {}

    RawRead read(std::span<char> buffer) override
    {
        DWORD n = 0;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
        const BOOL ok = ReadFile(input_, buffer.data(), size, &n, nullptr);
        // A message longer than the buffer, from a pipe in message mode:
        // this part now, the rest at the next read.
        const bool part = ok == FALSE && GetLastError() == ERROR_MORE_DATA;
        return RawRead{ok != FALSE || part, n};
    }

    // A pipe whose writer has gone and that holds nothing fails the peek
    // with a broken pipe; Wine fails it for every pipe from a POSIX shell.
    bool pipe_open() override
    {
        DWORD waiting = 0;
        return pipe_ && PeekNamedPipe(input_, nullptr, 0, nullptr, &waiting, nullptr) != FALSE;
    }

private:
    HANDLE input_;
    bool pipe_;
};

// Reads piped input on a thread of its own, so that the wait for it can
// also wait for a control event. The thread is never joined: it may be
// blocked in a read when the program ends, and ends with the process.
class PipeReader {
public:
    explicit PipeReader(HANDLE input) : input_(input), ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    HANDLE ready() const { return ready_; }

    void run()
    {
        std::string chunk;
        for (;;) {
            chunk.clear();
            const bool more = read_next(input_, chunk);
            const std::lock_guard<std::mutex> hold(lock_);
            bytes_ += chunk;
            ended_ = !more;
            SetEvent(ready_);
            if (ended_)
                return;
        }
    }

    bool take(std::string& out)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const bool had = !bytes_.empty();
        out += bytes_;
        bytes_.clear();
        if (ended_)
            return had;
        ResetEvent(ready_);
        return true;
    }

private:
    Win32InputStream input_;
    HANDLE ready_;
    std::mutex lock_;
    std::string bytes_;
    bool ended_ = false;
};

ConsoleInput record_of(const INPUT_RECORD& record)
{
    ConsoleInput input;
    if (record.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        input.kind = ConsoleInput::Kind::key;
        input.key = KeyEvent{key.bKeyDown != FALSE,
                             key.wRepeatCount,
                             key.wVirtualKeyCode,
                             key.wVirtualScanCode,
                             static_cast<char16_t>(key.uChar.UnicodeChar),
                             key.dwControlKeyState};
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        input.kind = ConsoleInput::Kind::resize;
    }
    return input;
}

class Win32Console final : public ConsoleApi {
public:
    Win32Console()
    {
        process_console.input = GetStdHandle(STD_INPUT_HANDLE);
        process_console.output = GetStdHandle(STD_OUTPUT_HANDLE);
        process_console.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (process_console.wake == nullptr)
            throw SetupError("cannot set up console event handling");
        // Without the handler, Ctrl-C and Ctrl-Break would end the program
        // at once, the console left as the program set it.
        if (!SetConsoleCtrlHandler(on_control_event, TRUE))
            throw SetupError("cannot set up console event handling");
        SetUnhandledExceptionFilter(on_crash);
        std::signal(SIGABRT, on_abort);
        if (!console_mode(process_console.input)) {
            reader_ = std::make_shared<PipeReader>(process_console.input);
            if (reader_->ready() == nullptr)
                throw SetupError("cannot set up reading the input");
            std::thread([reader = reader_] { reader->run(); }).detach();
        }
    }

    std::optional<std::uint32_t> input_mode() override { return console_mode(process_console.input); }
    std::optional<std::uint32_t> output_mode() override { return console_mode(process_console.output); }
    bool set_input_mode(std::uint32_t mode) override { return SetConsoleMode(process_console.input, mode) != 0; }
    bool set_output_mode(std::uint32_t mode) override { return SetConsoleMode(process_console.output, mode) != 0; }
    unsigned output_code_page() override { return GetConsoleOutputCP(); }
    bool set_output_code_page(unsigned code_page) override { return SetConsoleOutputCP(code_page) != 0; }

    std::optional<WindowSize> window_size() override
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!GetConsoleScreenBufferInfo(process_console.output, &info))
            return std::nullopt;
        return WindowSize{info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
    }

    void arm_restore(const SavedConsole& saved) override
    {
        process_console.saved = saved;
        process_console.armed.store(true);
    }
    void disarm_restore() override { process_console.armed.store(false); }

    InputWait wait_input(int timeout_ms) override
    {
        const HANDLE handles[2] = {process_console.wake, reader_ ? reader_->ready() : process_console.input};
        const DWORD timeout = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
        switch (WaitForMultipleObjects(2, handles, FALSE, timeout)) {
        case WAIT_OBJECT_0: return InputWait::woken;
        case WAIT_OBJECT_0 + 1: return InputWait::ready;
        case WAIT_TIMEOUT: return InputWait::timeout;
        default: return InputWait::failed;
        }
    }

    bool read_console(std::vector<ConsoleInput>& records) override
    {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(process_console.input, &waiting))
            return false;
        if (waiting == 0)
            return true;
        INPUT_RECORD buffer[64];
        DWORD n = 0;
        if (!ReadConsoleInputW(process_console.input, buffer, std::min<DWORD>(waiting, 64), &n))
            return false;
        for (DWORD i = 0; i < n; ++i)
            records.push_back(record_of(buffer[i]));
        return true;
    }

    bool read_bytes(std::string& bytes) override { return reader_ && reader_->take(bytes); }
    void flush_console_input() override { FlushConsoleInputBuffer(process_console.input); }

    std::optional<std::uint32_t> take_control_event() override
    {
        const long event = process_console.control_event.exchange(-1);
        if (event < 0)
            return std::nullopt;
        return static_cast<std::uint32_t>(event);
    }

    WriteResult write(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            DWORD n = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20));
            if (!WriteFile(process_console.output, bytes.data(), chunk, &n, nullptr)) {
                write_error_ = GetLastError();
                return write_error_ == ERROR_NO_DATA || write_error_ == ERROR_BROKEN_PIPE ? WriteResult::lost
                                                                                          : WriteResult::failed;
            }
            if (n == 0) {
                write_error_ = ERROR_WRITE_FAULT; // nothing written, and no reason given
                return WriteResult::failed;
            }
            bytes.remove_prefix(n);
        }
        return WriteResult::written;
    }

    std::uint32_t write_error() const override { return write_error_; }

private:
    std::shared_ptr<PipeReader> reader_; // for input that is no console
    DWORD write_error_ = ERROR_SUCCESS;
};

} // namespace

std::unique_ptr<ConsoleApi> open_win32_console() { return std::make_unique<Win32Console>(); }

} // namespace qvr
