// What the message window, the queue and the speech balloon take from the message files, the event runner and the
// picture gallery.
#pragma once
#include <cstdint>

#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"

// Set while the picture gallery is open: its scene replays keep their pauses and voices.
extern uint8_t cgmode_flag;
