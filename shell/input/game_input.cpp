/*
 * Collects keyboard, mouse and joystick state once per frame and turns keys and controllers into
 * one set of button bits per pad record. Initialize allocates the records and opens the joysticks;
 * while pad_table is null, polling, UpdatePads and Release return at once. In a frame
 * UpdateKeyboard has to run before UpdatePads, because the bits are built from the axes, buttons
 * and kbd_state it leaves behind. UpdatePads compares the new bits with the previous ones to get
 * presses, releases, holds and repeats. Release closes the devices before it frees the records,
 * and Initialize can then run again.
 */
#include "shell/input/game_input.hpp"

#include <cstdarg>
#include <cstring>

#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"

PAD_RECORD* pad_table = nullptr;
int32_t pad_limit = 0;
// Counts only the controllers that were set up completely; their records lie without gaps from
// index 0.
int32_t pad_found = 0;
// The number of records UpdatePads handles, whatever the number of controllers: record 0 still
// takes the keyboard when none is connected.
int32_t pad_process_count = 1;
// Delay and interval count calls of UpdatePads and apply to a bit whose own two values are both 0.
int32_t pad_repeat_delay = 30;
int32_t pad_repeat_interval = 3;
uint8_t pad_kbd_enable = 1;
uint8_t kbd_state[256];
MOUSE_RECORD game_mouse;
int32_t mouse_wheel_total = 0;
uint8_t mouse_dblclick[3] = {};

namespace {

constexpr int32_t kDeadZone = 3275;        // 5 percent of the normalised range
constexpr int32_t kStickThreshold = 32768; // half of full deflection

// Both logs get every line of the service.
__attribute__((format(printf, 1, 2))) void log_both(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes through %s, so a percent sign in a device name is not read as a
    // format.
    LogPrintf("%s", text);
    LogBreak();
    log_txt_printf("%s", text);
}

void clear_pad_states() {
    if (!pad_table) return;
    for (int i = 0; i < kPadRecords; i++) {
        std::memset(&pad_table[i].state, 0, sizeof(pad_table[i].state));
        // A direction of 0 means up, so a centred hat needs all bits set; zeroing alone would
        // press up.
        for (uint32_t& pov : pad_table[i].state.pov) pov = 0xFFFFFFFFu;
    }
}

void release_device(PAD_RECORD& r) {
    // The field holds the handle plus one, which leaves 0 free to mean no device.
    if (r.device) plat::joy_close(r.device - 1);
    r.device = 0;
}

void setup_joysticks() {
    if (!plat::joy_start()) {
        // A machine without a joystick service simply has no controllers.
        log_both("　　ジョイスティックなし\n");
        return;
    }
    int count = plat::joy_count();
    pad_limit = count < kPadRecords ? count : kPadRecords;
    // EnumJoystick does the work in the loop condition. A device that fails uses up its index but
    // no record.
    for (int i = 0; i < pad_limit && GameInput::EnumJoystick(i); i++) {}
}

int32_t normalise_axis(int32_t raw, int32_t centre, int32_t half) {
    if (half == 0) return 0; // an axis that reports no range has nothing to say
    // Scales the axis so that full deflection is about 65535, multiplying in 64 bits before
    // dividing. With a range of 0 to 65535 the centre is 32767 and the half 32768: raw 65535 gives
    // 65535, and raw 32800 gives 65, which the dead zone turns into 0.
    int64_t v = (static_cast<int64_t>(raw) - centre) * 65535 / half;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    if (v >= -kDeadZone && v <= kDeadZone) return 0;
    return static_cast<int32_t>(v);
}

uint64_t bit(int k) {
    return uint64_t{1} << k;
}

// Below minus half deflection sets `low`, above half deflection sets `high`.
uint64_t stick_bits(int32_t v, int low, int high) {
    if (v < -kStickThreshold) return bit(low);
    if (v > kStickThreshold) return bit(high);
    return 0;
}

uint64_t second_stick(const PAD_RECORD& r) {
    const int32_t z = r.state.axis[2], rx = r.state.axis[3], ry = r.state.axis[4], rz = r.state.axis[5];
    bool rz_z = false, z_only = false;
    // Controllers report the second stick on different axes. Without both RX and RY it is read
    // from Z and RZ. With all four present, a deflected RZ or Z takes precedence, and RX and RY
    // count only while both of those rest at 0.
    if (!r.has_rx || !r.has_ry) {
        rz_z = true;
    } else if (r.has_z && r.has_rz && rz != 0) {
        rz_z = true;
    } else if (r.has_z && r.has_rz && z != 0) {
        z_only = true;
    }
    if (rz_z) return stick_bits(rz, 48, 49) | stick_bits(z, 50, 51);
    if (z_only) return stick_bits(z, 50, 51);
    return stick_bits(ry, 48, 49) | stick_bits(rx, 50, 51);
}

uint64_t pov_bits(uint32_t degrees) {
    // Expects the whole degrees PollJoysticks makes. The centred value becomes -1 and, like angles
    // between the eight directions, sets no bit.
    switch (static_cast<int32_t>(degrees)) {
    case 0:
        return bit(0);
    case 45:
        return bit(0) | bit(3);
    case 90:
        return bit(3);
    case 135:
        return bit(1) | bit(3);
    case 180:
        return bit(1);
    case 225:
        return bit(1) | bit(2);
    case 270:
        return bit(2);
    case 315:
        return bit(0) | bit(2);
    default:
        return 0;
    }
}

uint64_t device_bits(const PAD_RECORD& r) {
    uint64_t cur = 0;
    const int32_t x = r.state.axis[0], y = r.state.axis[1];
    // The first stick sets a direction bit shared with the hat and the keyboard (0 up, 1 down, 2
    // left, 3 right) and also one of its own from 44 to 47, so a reader can tell the stick apart.
    if (x < -kStickThreshold) cur |= bit(2) | bit(46);
    if (x > kStickThreshold) cur |= bit(3) | bit(47);
    if (y < -kStickThreshold) cur |= bit(0) | bit(44);
    if (y > kStickThreshold) cur |= bit(1) | bit(45);
    cur |= second_stick(r);
    for (int j = 0; j < 24; j++) {
        // The map leads from a button bit to a device button: button_map[2] = 5 makes device
        // button 5 set bit 6. A negative or too large entry leaves the bit unassigned.
        int b = r.button_map[j];
        if (b >= 0 && b < plat::kJoyButtons && r.state.button[b]) cur |= bit(4 + j);
    }
    if (r.use_pov) cur |= pov_bits(r.state.pov[0]);
    return cur;
}

bool key_down(int32_t scan) {
    // Scan code 0 counts as no key, so an empty map entry stays unpressed.
    return scan > 0 && scan < 256 && kbd_state[scan];
}

uint64_t keyboard_bits(const PAD_RECORD& r) {
    uint64_t cur = 0;
    // The 28 keys cover the 4 directions and the 24 buttons, on the same bits device_bits uses;
    // the stick bits from 44 up have no keys.
    for (int k = 0; k < 28; k++)
        if (key_down(r.key_map[k])) cur |= bit(k);
    return cur;
}

void update_repeat(PAD_RECORD& r) {
    for (int k = 0; k < kPadBits; k++) {
        // hold lacks the bit in the frame of the press, so the count is cleared there and the
        // first repeat comes one frame later, at count 0. With delay 30 and interval 3 the next
        // ones come at counts 33, 36 and 39.
        if (!(r.hold & bit(k))) {
            r.rep_count[k] = 0;
            continue;
        }
        int32_t d = r.rep_delay[k], i = r.rep_interval[k];
        if (d == 0 && i == 0) {
            d = pad_repeat_delay;
            i = pad_repeat_interval;
        }
        int32_t& n = r.rep_count[k];
        if (n == 0)
            r.rep |= bit(k);
        else if (i > 0 && n > d && n % i == 0)
            r.rep |= bit(k); // no interval: no repeat after the first
        n++;
    }
}

// The result is 0 for up, 1 for just released, 2 for just pressed and 3 for held.
uint8_t edge_of(uint8_t was, uint8_t now) {
    return now ? (was ? 3 : 2) : (was ? 1 : 0);
}

} // namespace

// The enumeration callback of the controllers: sets up the joystick at `index` in the next free record (a device
// that fails is given up and the enumeration goes on); false once the limit is reached, which ends the enumeration.
bool GameInput::EnumJoystick(int index) {
    if (pad_found >= pad_limit || pad_found >= kPadRecords) return false;
    PAD_RECORD& r = pad_table[pad_found];
    int handle = plat::joy_open(index);
    // Returning true without raising pad_found lets the next controller use this record.
    if (handle < 0) {
        log_txt_printf("　　　エラー :ジョイスティック　 デバイスの生成に失敗 %d個目\n", index + 1);
        LogRed("　　　エラー :ジョイスティック　 デバイスの生成に失敗 %d個目\n", index + 1);
        fatal_box("　　　エラー :ジョイスティック　 デバイスの生成に失敗");
        return true;
    }
    r.device = handle + 1;
    plat::JoyInfo info;
    plat::joy_info(handle, &info);
    log_both("　　　%s\n", info.name);
    log_both("　　　%d軸 %dボタン %dPov\n", info.axes, info.buttons, info.povs);
    log_both("　　　ForceFeedback　[ %s ]\n", info.force_feedback ? "YES" : "NO");
    log_both("　　　Polling　[ %s ]\n", info.polled ? "YES" : "NO");
    r.must_poll = info.polled;
    r.force_feedback = info.force_feedback;
    r.has_button = info.buttons > 0;
    r.has_pov = info.povs > 0;
    r.has_slider = info.sliders > 0;
    // Absent axes get a centre and half range that pass the raw value through unscaled.
    for (int a = 0; a < 6; a++) {
        r.axis_centre[a] = 0;
        r.axis_half[a] = 65535;
    }
    for (int a = 0; a < 6; a++) {
        if (!info.axis_present[a]) continue;
        if (!LogAxes(r, handle, a)) {
            log_both("　　　軸データ取得に失敗\n");
            release_device(r);
            return true;
        }
    }
    pad_found++;
    return pad_found < pad_limit;
}

// The callback of one axis object: reads its range, marks the axis present and sets its centre and half range;
// false when the axis cannot say (the device is then given up).
bool GameInput::LogAxes(PAD_RECORD& r, int handle, int axis) {
    int32_t lo, hi;
    if (!plat::joy_axis_range(handle, axis, &lo, &hi)) return false;
    int32_t centre = static_cast<int32_t>((static_cast<int64_t>(lo) + hi) / 2);
    r.axis_centre[axis] = centre;
    // An axis with equal limits gets a half range of 0, which normalise_axis answers with 0
    // instead of dividing by it.
    r.axis_half[axis] = hi - centre;
    uint8_t* present[6] = {&r.has_x, &r.has_y, &r.has_z, &r.has_rx, &r.has_ry, &r.has_rz};
    *present[axis] = 1;
    log_both("　　　( %d ～ %d )\n", lo, hi);
    return true;
}

bool GameInput::Initialize() {
    if (pad_table) return true; // already running
    {
        plat::LockGuard guard(heap_lock());
        pad_table = static_cast<PAD_RECORD*>(EngineAlloc(sizeof(PAD_RECORD) * kPadRecords));
    }
    if (!pad_table) {
        log_both("　エラー : ジョイスティック用メモリ確保に失敗\n");
        fatal_box("　エラー : ジョイスティック用メモリ確保に失敗\n");
        return false;
    }
    // Needs the table, and puts the hats at centre before the first poll.
    clear_pad_states();
    pad_limit = 0;
    pad_found = 0;
    std::memset(kbd_state, 0, sizeof(kbd_state));
    std::memset(&game_mouse, 0, sizeof(game_mouse));
    log_both("　　%dキー キーボード\n", 256);
    setup_joysticks();
    return true;
}

void GameInput::Release() {
    if (!pad_table) return;
    // The devices are closed first, because their handles are kept in the table freed below.
    for (int i = 0; i < pad_found; i++) {
        if (!pad_table[i].device) continue;
        release_device(pad_table[i]);
        log_both("ジョイスティック用デバイスの解放 [ %d ]\n", i);
    }
    log_both("キーボード用デバイスの解放\n");
    plat::joy_stop();
    {
        plat::LockGuard guard(heap_lock());
        EngineFree(pad_table);
    }
    pad_table = nullptr;
    pad_found = 0;
    pad_limit = 0;
}

void GameInput::UpdateKeyboard() {
    // A click or key quicker than a frame is read as one held for this frame.
    plat::input_take_frame();
    PollJoysticks();
    UpdateKeyboardDevice();
    UpdateMouse();
}

void GameInput::PollJoysticks() {
    if (!pad_table) return;
    plat::joy_poll();
    for (int i = 0; i < pad_found; i++) {
        PAD_RECORD& r = pad_table[i];
        if (!r.device) continue;
        // The read must refill the state each frame: the axes and hats are converted in place
        // below, and converting them twice would spoil them. The unscaled axes stay in raw_axis.
        if (!plat::joy_read(r.device - 1, &r.state)) {
            // One failed read leaves every record cleared for this frame.
            clear_pad_states();
            return;
        }
        for (int a = 0; a < 6; a++) {
            r.raw_axis[a] = r.state.axis[a];
            r.state.axis[a] = normalise_axis(r.raw_axis[a], r.axis_centre[a], r.axis_half[a]);
        }
        // The low 16 bits all set mean a centred hat; otherwise hundredths of a degree become
        // degrees, 27000 giving 270.
        for (uint32_t& pov : r.state.pov) pov = (pov & 0xFFFF) == 0xFFFF ? 0xFFFFFFFFu : pov / 100;
        // The last button byte keeps what the device gave.
        for (int b = 0; b < plat::kJoyButtons - 1; b++) r.state.button[b] = (r.state.button[b] & 0x80) ? 1 : 0;
    }
}

void GameInput::UpdateKeyboardDevice() {
    const uint8_t* keys = plat::input_scan_state();
    for (int i = 0; i < 256; i++) kbd_state[i] = keys[i] ? 1 : 0;
}

void GameInput::UpdateMouse() {
    const uint8_t* vk = plat::input_vk_state();
    // The top bit of a virtual-key byte means down; codes 1, 2 and 4 are the left, right and
    // middle buttons.
    uint8_t now[3] = {static_cast<uint8_t>(vk[0x01] >> 7), static_cast<uint8_t>(vk[0x02] >> 7),
                      static_cast<uint8_t>(vk[0x04] >> 7)};
    uint8_t* was[3] = {&game_mouse.left, &game_mouse.right, &game_mouse.middle};
    for (int b = 0; b < 3; b++) {
        // The edge needs the old state, so it is taken before that is overwritten.
        game_mouse.edge[b] = edge_of(*was[b], now[b]);
        *was[b] = now[b];
        game_mouse.dblclick[b] = mouse_dblclick[b];
        // Clearing the flag after the copy makes a double click last for one update.
        mouse_dblclick[b] = 0;
    }
    int32_t x, y;
    plat::input_cursor(&x, &y);
    // The movement is taken before the stored position changes. Initialize clears that position,
    // so the first update measures from 0, 0.
    game_mouse.move_x = x - game_mouse.x;
    game_mouse.move_y = y - game_mouse.y;
    game_mouse.x = x;
    game_mouse.y = y;
    // This is the running total; a reader wanting the turn of one frame has to compare it with the
    // previous value.
    game_mouse.wheel = mouse_wheel_total;
}

void GameInput::UpdatePads() {
    if (!pad_table) return;
    // The saved setting switches off the controllers only; the keyboard still feeds the same
    // records.
    const bool pads_on = plat::rd_u8(sys_save, OFF_SYS_SAVE_PAD_OFF) == 0;
    for (int n = 0; n < pad_process_count && n < kPadRecords; n++) {
        PAD_RECORD& r = pad_table[n];
        r.prev = r.cur;
        r.cur = 0;
        if (r.device && pads_on) r.cur |= device_bits(r);
        if (pad_kbd_enable) r.cur |= keyboard_bits(r);
        // If bits 0 and 1 were set before and bits 1 and 2 are now, bit 2 is a press, bit 0 a
        // release and bit 1 a hold.
        r.trg = r.cur & ~r.prev;
        r.rel = r.prev & ~r.cur;
        r.hold = r.cur & r.prev;
        r.rep = 0;
        update_repeat(r);
        // The mask is applied last and leaves cur alone. Masked keys keep their history and repeat
        // counts, so lifting the mask while a key is down does not look like a new press.
        r.trg &= ~r.mask_off;
        r.rel &= ~r.mask_off;
        r.hold &= ~r.mask_off;
        r.rep &= ~r.mask_off;
    }
}
