#pragma once
// The device of the machine the program runs on, over its standard input
// and output. Each platform's backend (posix/, windows/) provides these;
// nothing outside the backend sees the platform's own headers.

#include <memory>
#include <stdexcept>

#include "console/console.hpp"
#include "console/device.hpp"

namespace qvr {

class SystemDevice : public Device {
public:
    // Puts the terminal back as it was; after an unusual end the shell's
    // prompt is kept off the program's last line.
    virtual void close(const ProgramEnd& end, const Screen& screen) = 0;
    // The end to report once closed: end itself, unless the device found on
    // the way that its output could not be written.
    virtual ProgramEnd final_end(const ProgramEnd& end) const { return end; }
};

// The device could not be set up; what() says why.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device on the standard input and output. Throws SetupError.
std::unique_ptr<SystemDevice> open_system_device();

// Makes the standard streams carry bytes as they are, before anything is
// read or written: no line-end translation and no end at a Ctrl-Z byte where
// the C library would make them (Windows' text mode).
void use_binary_standard_streams();

// Ends the process the way end says: by its signal, which does not return,
// or by returning the exit status.
int end_process(const ProgramEnd& end);

} // namespace qvr
