#pragma once
// The signals the terminal records besides those that end the program: the
// stops, the continue and the window's new size.

#include <algorithm>
#include <csignal>
#include <iterator>

namespace qvr::signal_numbers {

inline constexpr int stops[] = {SIGTSTP, SIGTTIN, SIGTTOU};
inline constexpr int job_and_window[] = {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

template <std::size_t N> bool among(const int (&numbers)[N], int number)
{
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

} // namespace qvr::signal_numbers
