// Stand-in for the unit image cache: each call is recorded.
#include "data/chr_gfx.hpp"
#include "pending/call_record.hpp"

void chr_gfx_reset() {
    stand_in_record("chr_gfx_reset");
}
