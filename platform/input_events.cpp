#include "platform/input_events.hpp"

namespace plat {

// No device state is kept yet.
void input_on_event(const void*) {}

} // namespace plat
