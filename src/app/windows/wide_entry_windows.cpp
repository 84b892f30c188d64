#include "app/windows/wide_entry.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "app/entry.hpp"
#include "app/utf8_arguments.hpp"

namespace qvr {

namespace {

// A console shows the UTF-8 the program writes only under the UTF-8 code
// page; it is the user's console, so its own code page comes back after.
class Utf8ConsoleOutput {
public:
    Utf8ConsoleOutput()
    {
        DWORD mode = 0;
        if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0)
            return;
        saved_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8ConsoleOutput()
    {
        if (saved_ != 0)
            SetConsoleOutputCP(saved_);
    }
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

private:
    UINT saved_ = 0;
};

} // namespace

int run_wide_main(int argc, wchar_t** argv)
{
    std::vector<std::u16string> wide;
    wide.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        wide.emplace_back(argument.begin(), argument.end());
    }
    Utf8Arguments arguments(wide);
    if (arguments.argc() <= 1)
        return run_main(arguments.argc(), arguments.argv()); // the console device sets its own code page
    const Utf8ConsoleOutput utf8_output;
    const int status = run_main(arguments.argc(), arguments.argv());
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

} // namespace qvr
