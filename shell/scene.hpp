// The top-level state machine.
#pragma once

void scene_update();
// Starts the machine from its first state.
void scene_req_boot();
