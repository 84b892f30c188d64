#pragma once
// The plain transcript gathered between waits for input, so that the device
// gets it in one piece a wait rather than one call for each text written.

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/device.hpp"

namespace qvr {

class Transcript {
public:
    // The buffer is taken only for a device that takes the transcript.
    explicit Transcript(Device& device);

    void clear();                     // a form feed
    void text(std::string_view text); // the text as written
    void line_end();                  // a line feed
    // The text, then a line feed: text() and line_end() in one call.
    void line(std::string_view text);
    // Gives what was gathered to the device.
    void hand_over();

private:
    void append_byte(char byte);
    // A piece longer than the room left: handed over with what was gathered
    // in one piece, as if the buffer had grown.
    void text_beyond_room(std::string_view text);

    Device& device_;
    // Reserved once, so that gathering never reallocates: what is gathered
    // goes to the device once it reaches the hand-over size, and the room
    // past that takes any piece that this program writes whole.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
};

} // namespace qvr
