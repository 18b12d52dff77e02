/*
 * Both tests mask this frame's triggers out of the held or repeating words, leaving input carried
 * over from earlier frames.
 */
#include "shell/input/key_held.hpp"

#include "shell/input/key_words.hpp"

namespace {

constexpr uint32_t kNoPress = KEY_MOUSE_MOVE | KEY_WHEEL_UP | KEY_WHEEL_DOWN | KEY_CTRL | KEY_ALT | KEY_SHIFT;

} // namespace

bool key_held_on() {
    return (key_hold & ~key_trg & ~kNoPress) != 0 || (key_fn & ~key_fn_trg) != 0;
}

bool key_repeating() {
    return (key_rep & ~key_trg & ~kNoPress) != 0 || (key_fn_rep & ~key_fn_trg) != 0;
}
