// Stand-in for the numbers drawn from digit sheets: each call is recorded with what it would draw.
#include "data/num_draw.hpp"

#include <string>

#include "pending/call_record.hpp"

int32_t num_draw_fit_b(int32_t field, int32_t align, int64_t value, TEX_DATA*, int32_t, int32_t, int32_t, int32_t sy,
                       int32_t x, int32_t y, int32_t max_w) {
    stand_in_record(("num_draw_fit_b " + std::to_string(field) + " " + std::to_string(align) + " " +
                     std::to_string(value) + " " + std::to_string(sy) + " " + std::to_string(x) + " " +
                     std::to_string(y) + " " + std::to_string(max_w))
                        .c_str());
    return x;
}
