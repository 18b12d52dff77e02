// Built once from the first quarter turn and mirrored, so that the table is exactly symmetric: the half and
// three-quarter turns read 0 and -1, and an angle and its negative read opposite values.
#include "gfx/sine_table.hpp"

#include <cmath>

const float* sine_table() {
    static const float* table = [] {
        static float t[kSineTableSize];
        constexpr double kStep = 2.0 * 3.14159265358979323846 / kSineTableSize;
        for (int i = 0; i <= 16384; i++) t[i] = static_cast<float>(std::sin(kStep * i));
        for (int i = 16385; i < 32768; i++) t[i] = t[32768 - i];
        for (int i = 32768; i < kSineTableSize; i++) t[i] = -t[i - 32768];
        return t;
    }();
    return table;
}
