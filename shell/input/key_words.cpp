/*
 * Turns pad record 0, the mouse record and the virtual-key state into the trigger, hold and repeat
 * words, and the pointer into picture coordinates. key_map_init sets the repeat times and the
 * keyboard's pad keys; key_update then rebuilds the words each active frame and has to follow the
 * reading of the devices and pads, whose results it uses. Button functions take two steps: a key
 * or joystick button sets a pad bit, and game_word turns that bit into a function bit. Both steps
 * take the assignment from the system save.
 */
#include "shell/input/key_words.hpp"

#include <cstring>

#include "platform/bytes.hpp"
#include "platform/input.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/game_input.hpp"

uint32_t key_trg, key_hold, key_rep;
uint32_t key_fn, key_fn_trg, key_fn_rep;
int32_t mouse_x, mouse_y;
int32_t mouse_wx, mouse_wy;
int32_t mouse_wheel, mouse_wheel_delta;
int32_t key_kbd_mode;
int32_t key_pad_learn_state, key_pad_learned;
int32_t key_kbd_learn_state, key_kbd_learned;

namespace {

struct VkScan {
    uint8_t vk, scan;
};

// Virtual-key code to the keyboard device's scan code; every other code has none.
constexpr VkScan kVkScanPairs[] = {
    {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x12, 0xDD}, {0x13, 0xC5}, {0x14, 0x3A}, {0x1B, 0x01}, {0x20, 0x39},
    {0x21, 0xC9}, {0x22, 0xD1}, {0x23, 0xCF}, {0x24, 0xC7}, {0x25, 0xCB}, {0x26, 0xC8}, {0x27, 0xCD}, {0x28, 0xD0},
    {0x2D, 0xD2}, {0x2E, 0xD3}, {0x30, 0x0B}, {0x31, 0x02}, {0x32, 0x03}, {0x33, 0x04}, {0x34, 0x05}, {0x35, 0x06},
    {0x36, 0x07}, {0x37, 0x08}, {0x38, 0x09}, {0x39, 0x0A}, {0x41, 0x1E}, {0x42, 0x30}, {0x43, 0x2E}, {0x44, 0x20},
    {0x45, 0x12}, {0x46, 0x21}, {0x47, 0x22}, {0x48, 0x23}, {0x49, 0x17}, {0x4A, 0x24}, {0x4B, 0x25}, {0x4C, 0x26},
    {0x4D, 0x32}, {0x4E, 0x31}, {0x4F, 0x18}, {0x50, 0x19}, {0x51, 0x10}, {0x52, 0x13}, {0x53, 0x1F}, {0x54, 0x14},
    {0x55, 0x16}, {0x56, 0x2F}, {0x57, 0x11}, {0x58, 0x2D}, {0x59, 0x15}, {0x5A, 0x2C}, {0x60, 0x52}, {0x61, 0x4F},
    {0x62, 0x50}, {0x63, 0x51}, {0x64, 0x4B}, {0x65, 0x4C}, {0x66, 0x4D}, {0x67, 0x47}, {0x68, 0x48}, {0x69, 0x49},
    {0x6A, 0x37}, {0x6B, 0x4E}, {0x6C, 0xB3}, {0x6D, 0x4A}, {0x6E, 0x53}, {0x6F, 0xB5}, {0x70, 0x3B}, {0x71, 0x3C},
    {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41}, {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44},
    {0x7A, 0x57}, {0x7B, 0x58}, {0x7C, 0x64}, {0x7D, 0x65}, {0x7E, 0x66}, {0x90, 0x45}, {0x91, 0x46}, {0x92, 0x8D},
    {0xBA, 0x92}, {0xBB, 0x27}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35}, {0xC0, 0x91}, {0xDB, 0x1A},
    {0xDC, 0x7D}, {0xDD, 0x1B}, {0xDE, 0x90}, {0xDF, 0x93},
};

// The table starts zeroed, so a code without a pair gives 0, which the callers take as no key.
constexpr auto kVkToScan = [] {
    struct Table {
        uint8_t v[256];
    } t{};
    for (const VkScan& p : kVkScanPairs) t.v[p.vk] = p.scan;
    return t;
}();

constexpr uint8_t kScanEnter = 0x1C;

// Default keys: the eight button functions, then the eight keys of the function word.
constexpr uint8_t kDefaultKeys[16] = {0x5A, 0x58, 0x43, 0x56, 0x46, 0x47, 0x48, 0x4A,
                                      0x21, 0x22, 0x51, 0x57, 0x45, 0x41, 0x53, 0x44};
// Function-word bits of keys 8..15.
constexpr uint32_t kFnKeyBits[8] = {0x1, 0x2, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
constexpr uint8_t kVkF1 = 0x70;
constexpr uint8_t kVkShift = 0x10, kVkCtrl = 0x11, kVkAlt = 0x12;

// Pad record 0's keys for bits 0..3 (arrows), 4..7 (Z, X, C, V), 20..27 (Enter, Esc, Tab, keypad Enter,
// keypad 8, 2, 4, 6).
constexpr uint8_t kArrowScans[4] = {0xC8, 0xD0, 0xCB, 0xCD};
constexpr uint8_t kButtonScans[4] = {0x2C, 0x2D, 0x2E, 0x2F};
constexpr uint8_t kHighScans[8] = {0x1C, 0x01, 0x0F, 0x9C, 0x48, 0x50, 0x4B, 0x4D};

// Pad bits 20..27 in the game word.
constexpr uint32_t kHighPadGameBits[8] = {KEY_ENTER, KEY_ESC,  KEY_TAB,  KEY_ENTER,
                                          KEY_UP,    KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// A repeat that starts on the first frame, again 11 frames later, then every 4 frames (mouse and function word).
struct WordRepeat {
    uint32_t prev;
    // 0 no repeat due, 1 waiting for the long first gap, 2 repeating at the short gap.
    int32_t phase;
    // Frames since the last press, repeat or change.
    int32_t count;
};
WordRepeat mouse_repeat, fn_repeat;
int32_t prev_cursor_x, prev_cursor_y, prev_wheel;

// Returns the newly set bits; `rep` receives the repeat.
uint32_t word_repeat(WordRepeat& s, uint32_t m, uint32_t* rep) {
    uint32_t t = m & ~s.prev;
    // Releasing one of two held buttons lands here too: phase 0 ends the repeat of the other until
    // something new is pressed. A pointer that merely stops moving does not disturb the count.
    if ((m ^ s.prev) & ~KEY_MOUSE_MOVE) {
        s.count = 0;
        s.phase = 0;
    } else {
        s.count++;
    }
    uint32_t r = 0;
    if (t) {
        r = t;
        s.phase = 1;
        // A press on frame 0 sets the count to 0; frame 11 counts 11 and repeats, then frames 15,
        // 19 and so on. These later repeats carry the whole word, the first one just the new bits.
        s.count = 0;
    } else if (s.phase == 1 && s.count > 10) {
        r = m;
        s.phase = 2;
        s.count = 0;
    } else if (s.phase == 2 && s.count >= 4) {
        r = m;
        s.count = 0;
    }
    s.prev = m;
    *rep = r;
    return t;
}

// The pad bit of each button function. A stored bit outside the logical buttons would address outside the key
// map, so such a value falls back to the default.
void function_bits(int32_t bits[8]) {
    bool set = plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET) != 0;
    for (int i = 0; i < 8; i++) {
        // Function i defaults to pad bit 4 + i. A stored 30 for function 2 is past bit 27 and
        // becomes 6.
        int32_t b = set ? plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_PAD + i) : 4 + i;
        bits[i] = (b >= kPadButton0 && b < kPadButton0 + 24) ? b : 4 + i;
    }
}

// Keys 0..7 reach the game through pad record 0's key map; keys 8..15 are tested directly for the
// function word. One flag switches all sixteen between saved and default.
void configured_keys(uint8_t keys[16]) {
    bool set = plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET) != 0;
    for (int i = 0; i < 16; i++) keys[i] = set ? plat::rd_u8(sys_save, OFF_SYS_SAVE_KEY_KBD + i) : kDefaultKeys[i];
}

// Works alike for the trigger, repeat and hold words. With the default bits, pad bit 5 is function
// 1 and gives 0x20000.
uint32_t game_word(uint64_t pad, const int32_t fbits[8]) {
    uint32_t w = 0;
    for (int k = 0; k < 4; k++)
        if (pad & (uint64_t{1} << k)) w |= 1u << k;
    for (int i = 0; i < 8; i++)
        if (pad & (uint64_t{1} << fbits[i])) w |= KEY_FUNC0 << i;
    // Pad bits 48..51 move down to bits 28..31, so pad bit 50 (second stick left) gives
    // 0x40000000.
    for (int k = 0; k < 4; k++)
        if (pad & (uint64_t{1} << (48 + k))) w |= KEY_STICK2_UP << k;
    for (int k = 0; k < 8; k++)
        if (pad & (uint64_t{1} << (20 + k))) w |= kHighPadGameBits[k];
    return w;
}

bool vk_down(const uint8_t* vk, uint8_t code) {
    return (vk[code] & 0x80) != 0;
}

// Codes are tried upwards, so of two keys down the lower code is taken. Enter and codes without a
// scan code are passed over, as the pad's key map could not use the latter.
void learn_key(const uint8_t* vk) {
    for (int code = 0; code < 256; code++) {
        uint8_t scan = kVkToScan.v[code];
        if (scan == 0 || scan == kScanEnter || !vk_down(vk, static_cast<uint8_t>(code))) continue;
        key_kbd_learned = code;
        key_kbd_learn_state = 2;
        return;
    }
}

// Stops at bit 19, because bits 20..27 carry the fixed keys such as Enter and Esc. The lowest new
// bit wins.
void learn_pad(uint64_t trg) {
    for (int b = 4; b <= 19; b++) {
        if (!(trg & (uint64_t{1} << b))) continue;
        key_pad_learned = b;
        key_pad_learn_state = 2;
        return;
    }
}

void picture_position() {
    const int32_t cx = game_mouse.x, cy = game_mouse.y;
    // The window position is set before the early return and is never scaled. Nothing is clamped:
    // a pointer left of the picture gives a negative x.
    mouse_wx = cx - bar_width;
    mouse_wy = cy - bar_height;
    mouse_x = mouse_wx;
    mouse_y = mouse_wy;
    if (plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_SCALED) == 0) return;
    const int32_t kind = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND);
    const int64_t pw = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W);
    const int64_t ph = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H);
    const int64_t ww = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W);
    // A display block with a zero size (an old or damaged system file) leaves the position unscaled.
    if (kind == 3) {
        // Here the bars are not subtracted. With a picture width of 1920, x 960 becomes 960 * 1280
        // / 1920 = 640; the 64-bit product cannot overflow.
        if (pw) mouse_x = static_cast<int32_t>(cx * int64_t{1280} / pw);
        if (ph) mouse_y = static_cast<int32_t>(cy * int64_t{720} / ph);
    } else {
        if (ww) mouse_x = static_cast<int32_t>((cx - bar_width) * int64_t{1280} / ww);
        if (ph) mouse_y = static_cast<int32_t>((cy - bar_height) * int64_t{720} / ph);
    }
}

// The pointer in the pixels of the logical screen: the picture's, or a larger layout's drawn scaled into it.
void mouse_position() {
    picture_position();
    // A scale of 0.5 turns x 640 into 1280. The test for a positive scale also keeps a zero from
    // being divided by.
    if (layout_scale > 0.0f && layout_scale != 1.0f) {
        mouse_x = static_cast<int32_t>(static_cast<float>(mouse_x) / layout_scale);
        mouse_y = static_cast<int32_t>(static_cast<float>(mouse_y) / layout_scale);
    }
}

} // namespace

uint8_t key_vk_to_scan(uint8_t vk) {
    return kVkToScan.v[vk];
}

// Must run again after a saved assignment changes: key_update reads the new function bits at once,
// but the keyboard goes on setting the old pad bits until the map is rewritten. function_bits
// keeps the index within 4..27, inside the 28 entries.
void key_map_apply() {
    if (!pad_table) return;
    int32_t fbits[8];
    uint8_t keys[16];
    function_bits(fbits);
    configured_keys(keys);
    for (int i = 0; i < 8; i++) pad_table[0].key_map[fbits[i]] = kVkToScan.v[keys[i]];
}

void key_map_init() {
    key_trg = key_hold = key_rep = 0;
    key_fn = key_fn_trg = key_fn_rep = 0;
    mouse_x = mouse_y = mouse_wx = mouse_wy = mouse_wheel = mouse_wheel_delta = 0;
    key_kbd_mode = 0;
    key_pad_learn_state = key_pad_learned = key_kbd_learn_state = key_kbd_learned = 0;
    mouse_repeat = {};
    fn_repeat = {};
    // Starting from the current pointer and wheel keeps the first update from reporting a move or
    // a turn.
    prev_cursor_x = game_mouse.x;
    prev_cursor_y = game_mouse.y;
    prev_wheel = game_mouse.wheel;
    pad_process_count = 1;
    pad_repeat_delay = 30;
    pad_repeat_interval = 3;
    pad_kbd_enable = 1;
    if (!pad_table) return;
    PAD_RECORD& r = pad_table[0];
    for (int k = 0; k < kPadBits; k++) {
        bool direction = k <= 3 || (k >= 43 && k <= 47);
        bool stick2 = k >= 48 && k <= 51;
        // Directions wait 20 frames and the second stick 7; the zeros leave the other bits to the
        // default delay and interval set above.
        r.rep_delay[k] = direction ? 20 : stick2 ? 7 : 0;
        r.rep_interval[k] = direction ? 3 : stick2 ? 1 : 0;
    }
    r.use_pov = 1;
    for (int j = 0; j < 24; j++) r.button_map[j] = j;
    std::memset(r.key_map, 0, sizeof(r.key_map));
    for (int k = 0; k < 4; k++) r.key_map[k] = kArrowScans[k];
    for (int k = 0; k < 4; k++) r.key_map[4 + k] = kButtonScans[k];
    for (int k = 0; k < 8; k++) r.key_map[20 + k] = kHighScans[k];
    // Comes last so that the configured keys replace the fixed ones written above.
    key_map_apply();
}

void key_update() {
    if (!engine_config.window_active) {
        // The scene still runs a frame or two after the window lost the focus; a press it already acted on must
        // not act again.
        key_trg = key_rep = 0;
        key_fn_trg = key_fn_rep = 0;
        return;
    }
    const uint8_t* vk = plat::input_vk_state();
    int32_t fbits[8];
    uint8_t keys[16];
    function_bits(fbits);
    configured_keys(keys);

    // Learning does not take the press out of the words: it still counts as input in this frame.
    if (key_kbd_learn_state == 1) learn_key(vk);
    const PAD_RECORD* r = pad_table;
    if (key_pad_learn_state == 1 && r) learn_pad(r->trg);

    // Without a pad table the pad's share is 0, and the mouse and function keys still work.
    uint32_t pad_trg = r ? game_word(r->trg, fbits) : 0;
    uint32_t pad_rep = r ? game_word(r->rep, fbits) : 0;
    uint32_t pad_hold = r ? game_word(r->hold, fbits) : 0;

    uint32_t m = 0;
    if (game_mouse.x != prev_cursor_x || game_mouse.y != prev_cursor_y) m |= KEY_MOUSE_MOVE;
    if (game_mouse.wheel > prev_wheel) m |= KEY_WHEEL_UP;
    if (game_mouse.wheel < prev_wheel) m |= KEY_WHEEL_DOWN;
    if (game_mouse.left) m |= KEY_LBUTTON;
    if (game_mouse.right) m |= KEY_RBUTTON;
    if (game_mouse.middle) m |= KEY_MBUTTON;
    if (vk_down(vk, kVkCtrl)) m |= KEY_CTRL;
    if (vk_down(vk, kVkAlt)) m |= KEY_ALT;
    if (vk_down(vk, kVkShift)) m |= KEY_SHIFT;
    // The difference has to be taken before prev_wheel is overwritten below.
    mouse_wheel_delta = game_mouse.wheel - prev_wheel;
    mouse_wheel = game_mouse.wheel;
    prev_cursor_x = game_mouse.x;
    prev_cursor_y = game_mouse.y;
    prev_wheel = game_mouse.wheel;
    mouse_position();

    uint32_t mouse_rep;
    // Only the mouse and modifier bits go through this repeat; the pad bits bring their own from
    // the record.
    uint32_t mouse_trg = word_repeat(mouse_repeat, m, &mouse_rep);
    key_trg = pad_trg | mouse_trg;
    key_rep = pad_rep | mouse_rep;
    key_hold = pad_hold | m;

    uint32_t f = 0;
    for (int i = 0; i < 8; i++)
        if (vk_down(vk, keys[8 + i])) f |= kFnKeyBits[i];
    for (int i = 0; i < 12; i++)
        if (vk_down(vk, static_cast<uint8_t>(kVkF1 + i))) f |= KEY_FN_F1 << i;
    key_fn = f;
    key_fn_trg = word_repeat(fn_repeat, f, &key_fn_rep);

    // Esc, Enter, Tab, the button functions, the second stick and the directions. They win over a
    // mouse used in the same frame; the wheel, middle button and modifiers leave the mode as it
    // was.
    constexpr uint32_t kKeyUse = 0x3800 | 0x00FF0000 | 0xF0000000 | 0xF;
    if (f || (key_hold & kKeyUse))
        key_kbd_mode = 1;
    else if (key_hold & (KEY_LBUTTON | KEY_RBUTTON | KEY_MOUSE_MOVE))
        key_kbd_mode = 0;

    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_LOG_ON) && plat::rd_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE))
        log_txt_printf("%08x %08x %08x: %08x %08x %08x\n", key_hold, key_trg, key_rep, key_fn, key_fn_trg, key_fn_rep);
}

// The caller waits for state 2 and then reads the learned bit; until then it is 0.
void key_pad_learn_start() {
    key_pad_learn_state = 1;
    key_pad_learned = 0;
}

void key_kbd_learn_start() {
    key_kbd_learn_state = 1;
    key_kbd_learned = 0;
}
