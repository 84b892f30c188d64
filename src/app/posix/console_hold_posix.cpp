#include "app/console_hold.hpp"

namespace qvr {

// A terminal stays open when its program ends: nothing to hold.
void hold_console_for_reading() {}

} // namespace qvr
