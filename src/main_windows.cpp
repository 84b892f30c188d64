// The executable on Windows: wmain, so that the arguments arrive in
// UTF-16, whatever the system's code page; all of the program lives in its
// libraries.

#include "app/windows/wide_entry.hpp"

int wmain(int argc, wchar_t** argv) { return qvr::run_wide_main(argc, argv); }
