#pragma once
// A Terminal takes over its signals for the whole process; a test that
// opens one gives them back afterwards with this guard.

#include <csignal>
#include <cstddef>
#include <vector>

#include "console/posix/terminal.hpp"

namespace qvr::test {

class SavedSignals {
public:
    SavedSignals() : numbers_(terminal_signals()), saved_(numbers_.size())
    {
        for (std::size_t i = 0; i < numbers_.size(); ++i)
            sigaction(numbers_[i], nullptr, &saved_[i]);
    }
    ~SavedSignals()
    {
        for (std::size_t i = 0; i < numbers_.size(); ++i)
            sigaction(numbers_[i], &saved_[i], nullptr);
    }
    SavedSignals(const SavedSignals&) = delete;
    SavedSignals& operator=(const SavedSignals&) = delete;

private:
    std::vector<int> numbers_;
    std::vector<struct sigaction> saved_;
};

} // namespace qvr::test
