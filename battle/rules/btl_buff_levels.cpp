/*
 * Nets a unit's up and down statuses into one level per stat, and tells how many levels an action
 * may still add in either direction. Each public function picks a stat's pair of statuses and
 * passes it to shared helpers. Defence up and speed down work out their own level, because only
 * they take level 4 entries into account.
 */
#include "battle/rules/btl_buff_levels.hpp"

#include <algorithm>

#include "battle/rules/btl_status.hpp"

namespace {

struct Pair {
    int32_t up, down;
};
constexpr Pair kDefence{kStatusDefenceUp, kStatusDefenceDown}, kSpeed{kStatusSpeedUp, kStatusSpeedDown},
    kAttack{kStatusAttackUp, kStatusAttackDown};

// Active entries of the up and down statuses by level 1, 2 and 4.
struct Levels {
    int32_t u1, u2, u4, d1, d2, d4;
    // Level 4 entries are left out. One level 2 up against one level 1 down gives 2 * (1 - 0) - 1
    // + 0 = 1.
    int32_t net() const { return 2 * (u2 - d2) - d1 + u1; }
};

// The values fill the struct by position, so their order must match the field order; a swap would
// still compile.
Levels levels(const uint8_t* u, Pair p) {
    return {btl_status_level_count(u, p.up, 1),   btl_status_level_count(u, p.up, 2),
            btl_status_level_count(u, p.up, 4),   btl_status_level_count(u, p.down, 1),
            btl_status_level_count(u, p.down, 2), btl_status_level_count(u, p.down, 4)};
}

int32_t up_level(const uint8_t* u, Pair p) {
    return std::clamp(levels(u, p).net(), 0, 2);
}

int32_t down_level(const uint8_t* u, Pair p) {
    const int32_t net = levels(u, p).net();
    return net >= 0 ? 0 : std::min(-net, 2);
}

// Standing downs widen the room, as they must be cancelled first: at net -1 with n = 5 the result
// is min(3, 5) = 3.
int32_t room_up(const uint8_t* u, Pair p, int32_t n) {
    const int32_t net = levels(u, p).net();
    return net >= 2 ? 0 : std::min(2 - net, n);
}

// Not the mirror of room_up: the downs alone close the room. With one level 2 up and one level 2
// down the net is 0, yet d is 2 and the result is 0. With a level 1 down instead, the room is 2 +
// 2 - 1 = 3, capped at n.
int32_t room_down(const uint8_t* u, Pair p, int32_t n) {
    const Levels l = levels(u, p);
    const int32_t d = l.d1 + 2 * l.d2;
    return d >= 2 ? 0 : std::min(2 * l.u2 + 2 - d + l.u1, n);
}

} // namespace

// A level 4 up replaces the smaller ups instead of adding to them, and downs wear it away: with
// one level 1 down, v is 3 and the result drops to 2. Without a level 4 entry, stacked ups stop at
// 2.
int32_t btl_buff_level(const uint8_t* unit) {
    const Levels l = levels(unit, kDefence);
    const int32_t v = (l.u4 > 0 ? 4 : l.u1 + 2 * l.u2) - 2 * l.d2 - l.d1;
    if (l.u4 > 0 && v >= 4) return 4;
    if (v >= 2) return 2;
    return std::max(v, 0);
}
int32_t btl_defence_down_level(const uint8_t* unit) {
    return down_level(unit, kDefence);
}
int32_t btl_defence_room_up(const uint8_t* unit, int32_t n) {
    return room_up(unit, kDefence, n);
}
int32_t btl_defence_room_down(const uint8_t* unit, int32_t n) {
    return room_down(unit, kDefence, n);
}

int32_t btl_speed_up_level(const uint8_t* unit) {
    return up_level(unit, kSpeed);
}
// Here level 4 is on the down side and replaces the smaller downs. Against one level 1 up, v is 1
// - 4 = -3, which gives 2.
int32_t btl_speed_down_level(const uint8_t* unit) {
    const Levels l = levels(unit, kSpeed);
    const int32_t v = (l.u1 + 2 * l.u2) - (l.d4 > 0 ? 4 : l.d1 + 2 * l.d2);
    if (v >= 0) return 0;
    const int32_t w = -v;
    if (l.d4 > 0 && w >= 4) return 4;
    return w >= 2 ? 2 : w;
}
int32_t btl_speed_room_up(const uint8_t* unit, int32_t n) {
    return room_up(unit, kSpeed, n);
}
int32_t btl_speed_room_down(const uint8_t* unit, int32_t n) {
    return room_down(unit, kSpeed, n);
}

int32_t btl_attack_up_level(const uint8_t* unit) {
    return up_level(unit, kAttack);
}
int32_t btl_attack_down_level(const uint8_t* unit) {
    return down_level(unit, kAttack);
}
int32_t btl_attack_room_up(const uint8_t* unit, int32_t n) {
    return room_up(unit, kAttack, n);
}
int32_t btl_attack_room_down(const uint8_t* unit, int32_t n) {
    return room_down(unit, kAttack, n);
}
