// Stand-in for the unit image cache: each call is recorded.
#include "data/chr_gfx.hpp"
#include <string>

#include "pending/call_record.hpp"

void chr_gfx_reset() {
    stand_in_record("chr_gfx_reset");
}
// Logs the requested kind and returns null, so the caller goes on without an image. Repeated
// requests are logged each time, as nothing is cached.
CHR_GFX* chr_gfx_get(int32_t kind) {
    stand_in_record(("chr_gfx_get " + std::to_string(kind)).c_str());
    return nullptr;
}
// Logged under its own name, so a test can tell it from chr_gfx_get.
CHR_GFX* chr_gfx_get_main(int32_t kind) {
    stand_in_record(("chr_gfx_get_main " + std::to_string(kind)).c_str());
    return nullptr;
}
void chr_gfx_release_all() {
    stand_in_record("chr_gfx_release_all");
}
void chr_gfx_age_tick() {
    stand_in_record("chr_gfx_age_tick");
}
