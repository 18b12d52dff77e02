// Stand-in for the numbers drawn from digit sheets: nothing is drawn.
#include "data/num_draw.hpp"

int32_t num_draw_fit(int32_t, int32_t, int64_t, TEX_DATA*, int32_t, int32_t, int32_t, int32_t, int32_t x, int32_t,
                     int32_t) {
    return x;
}
int32_t num_draw_c(int64_t, TEX_DATA*, int32_t) {
    return 1084;
}
