#pragma once
// A command line the program cannot run. The message names the fault in one
// line; the entry adds where to find help.

#include <stdexcept>
#include <string>

namespace qvr {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qvr
