// The first-time notices the field's player phase shows (in the balloon, before it reads input) marked seen or not,
// so that a test's field starts at its input, or a test shows the one notice it looks at. The notices whose being
// seen unlocks a facility (392-396, 401, 406) are left as they are: a fresh game does not call them.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"

inline constexpr int32_t kFieldFirstNotices[] = {386, 387, 388, 390, 397, 403, 409, 410, 493,
                                                 496, 497, 498, 499, 500, 501, 502, 504};

inline void field_notices_seen(bool seen = true) {
    for (int32_t id : kFieldFirstNotices) sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] = seen ? 1 : 0;
}
inline void notices_unseen(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] = 0;
}
