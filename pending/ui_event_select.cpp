// Stand-in for the event script's selections until the script runner is built.
#include "ui/event_select.hpp"

uint32_t event_sel_kind = 0;
uint32_t event_sel_item = 0;
