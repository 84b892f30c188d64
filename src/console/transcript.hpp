#pragma once
// The plain transcript gathered between waits for input, so that the device
// gets it in one piece a wait rather than one call for each text written.

#include <string>
#include <string_view>

#include "console/device.hpp"

namespace qvr {

class Transcript {
public:
    explicit Transcript(Device& device);

    void clear();                     // a form feed
    void text(std::string_view text); // the text as written
    void line_end();                  // a line feed
    // Gives what was gathered to the device.
    void hand_over();

private:
    Device& device_;
    std::string gathered_;
};

} // namespace qvr
