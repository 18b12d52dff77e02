// Stand-in for the treasure maps until they are built: no map is made.
#include "quest/tizu.hpp"

uint32_t tizu_limit_off = 0;
int32_t tizu_create_reward() {
    return 0;
}
int32_t tizu_create_maou() {
    return 0;
}
int32_t tizu_create_special(int32_t) {
    return 0;
}
