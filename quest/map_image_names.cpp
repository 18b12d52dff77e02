/*
 * Builds the table of picture names at compile time and answers lookups by index. Small helpers
 * compose each name in a zero-filled 12-byte array, and build() appends them one after another. A
 * name's position in that sequence is its index, so moving or inserting a step shifts every later
 * name.
 */
#include "quest/map_image_names.hpp"

#include <array>
#include <cstddef>

namespace {

using Name = std::array<char, 12>;

// Copies at most 11 characters, so the last byte stays zero and ends the string.
constexpr Name text(const char* s) {
    Name n{};
    for (std::size_t i = 0; s[i] && i + 1 < n.size(); i++) n[i] = s[i];
    return n;
}

// Takes v from 0 to 99 and a stem of at most 9 characters; 7 becomes "07".
constexpr Name two_digit(const char* stem, int32_t v) {
    Name n = text(stem);
    std::size_t i = 0;
    while (n[i]) i++;
    n[i] = static_cast<char>('0' + v / 10);
    n[i + 1] = static_cast<char>('0' + v % 10);
    return n;
}

// stem + group letter + number + variant letter, as in "L_U_A1C".
constexpr Name part(const char* stem, char group, int32_t number, char variant) {
    Name n = text(stem);
    std::size_t i = 0;
    while (n[i]) i++;
    n[i] = group;
    n[i + 1] = static_cast<char>('0' + number);
    n[i + 2] = variant;
    return n;
}

// The blocks add up to 1 + 50 + 4 + 10 + 20 + 160 + 8 + 2 = 255; one name more would index past
// the array and fail to compile.
constexpr std::array<Name, kMapImageNames> build() {
    std::array<Name, kMapImageNames> t{};
    int32_t k = 0;
    t[k++] = text("TEST");
    // Back and front pictures of the 22 ordinary maps, then of the three special maps.
    for (int32_t m = 1; m <= 25; m++) {
        t[k++] = two_digit("E_D_", m);
        t[k++] = two_digit("E_U_", m);
    }
    for (const char* s : {"L_D_PARTS", "L_U_PARTS", "L_D_BOSS", "L_U_BOSS"}) t[k++] = text(s);
    for (int32_t b = 1; b <= 10; b++) {
        Name n = text("L_U_BOSS");
        if (b < 10) {
            n[8] = static_cast<char>('0' + b);
        } else {
            n[8] = '1';
            n[9] = '0';
        }
        t[k++] = n;
    }
    for (char g = 'A'; g <= 'D'; g++)
        for (int32_t num = 1; num <= 5; num++) t[k++] = part("L_D_", g, num, 'A');
    // Eight names per group and number, from index 85: B, 2, E is 85 + 40 + 8 + 4 = 137,
    // "L_D_B2E".
    for (char g = 'A'; g <= 'D'; g++)
        for (int32_t num = 1; num <= 5; num++)
            for (char v = 'A'; v <= 'H'; v++) t[k++] = part(v <= 'D' ? "L_U_" : "L_D_", g, num, v);
    for (char v = 'A'; v <= 'H'; v++) t[k++] = part("L_D_", 'X', 1, v);
    t[k++] = text("E_D_SP");
    t[k++] = text("E_U_SP");
    return t;
}

constexpr std::array<Name, kMapImageNames> kNames = build();

// Checks characters at the ends of several blocks, so a shifted sequence stops the build.
static_assert(kNames[44][5] == '2' && kNames[51][4] == 'P' && kNames[64][9] == '0' && kNames[84][6] == 'A');
static_assert(kNames[254][0] == 'E' && kNames[254][5] == 'P');

} // namespace

const char* map_image_name(int32_t index) {
    if (index <= 0 || index >= kMapImageNames) return nullptr;
    return kNames[static_cast<std::size_t>(index)].data();
}
