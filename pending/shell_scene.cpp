// Stand-in for the top-level state machine until it is built: it stays in its first state.
#include "pending/pending_record.hpp"
#include "shell/scene.hpp"

void scene_update() {}
void scene_req_boot() {
    pending_record("scene_req_boot");
}
