#pragma once
// The program entry on Windows, where the arguments come in UTF-16.

namespace qvr {

// Runs the program as run_main does, with the arguments in UTF-8 and a
// console's output under the UTF-8 code page while a command runs.
int run_wide_main(int argc, wchar_t** argv);

} // namespace qvr
