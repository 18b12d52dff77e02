// How SDL's key codes become the two codes the game reads: the keyboard device's scan code (by the key's position)
// and the virtual-key code (by the key's meaning). Only the platform layer and its tests include this.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>

namespace plat {

// One entry of the lists below. What `from` counts depends on the list: an SDL scancode in
// kScanFromSdl and kVkFromScan, a character key code in kScanFromChar and kVkFromChar. The type
// does not tell them apart, so each list has to be turned into a table of the matching size and
// looked up with the matching kind of code. The order of entries matters only when two of them
// share the same `from`.
struct KeyPair {
    // A plain int, so that it holds both SDL enums and character literals. SDL gives keys without
    // a character a key code with a high bit set, far beyond 127, which is why such keys are
    // listed by scancode and not in the character lists. The highest character listed is
    // SDLK_DELETE, 127, which just fits a table of 128.
    int from;
    // One byte, so any value is a valid index into the 256-entry state arrays of input_events.cpp.
    // Zero is reserved for "no code" and must not be used as a target. Several keys may share a
    // target: the main Return and the keypad Enter both give virtual key 0x0D, while their scan
    // codes stay apart as 0x1C and 0x9C.
    uint8_t to;
};

// clang-format off
// SDL scancode (a USB usage position) to the keyboard device's scan code.
inline constexpr KeyPair kScanFromSdl[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},            {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},            {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},            {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},            {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},            {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},            {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},            {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},        {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},            {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},            {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},            {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},         {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},           {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},           {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},           {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},         {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},      {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_STOP, 0x95},         {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},     {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},         {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},   {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},     {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},     {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},  {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},        {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},           {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},         {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},        {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},   {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},   {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},     {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// On a Japanese layout the keyboard device names a few keys by their character rather than their position.
inline constexpr KeyPair kScanFromChar[] = {
    {SDLK_CARET, 0x90}, {SDLK_AT, 0x91}, {SDLK_COLON, 0x92}, {SDLK_UNDERSCORE, 0x93},
};

// Keys whose SDL key code is a character (the layout's meaning) to the virtual-key code.
inline constexpr KeyPair kVkFromChar[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},        {SDLK_RETURN, 0x0D},     {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},     {'0', 0x30},             {'1', 0x31},             {'2', 0x32},
    {'3', 0x33},            {'4', 0x34},             {'5', 0x35},             {'6', 0x36},
    {'7', 0x37},            {'8', 0x38},             {'9', 0x39},             {'a', 0x41},
    {'b', 0x42},            {'c', 0x43},             {'d', 0x44},             {'e', 0x45},
    {'f', 0x46},            {'g', 0x47},             {'h', 0x48},             {'i', 0x49},
    {'j', 0x4A},            {'k', 0x4B},             {'l', 0x4C},             {'m', 0x4D},
    {'n', 0x4E},            {'o', 0x4F},             {'p', 0x50},             {'q', 0x51},
    {'r', 0x52},            {'s', 0x53},             {'t', 0x54},             {'u', 0x55},
    {'v', 0x56},            {'w', 0x57},             {'x', 0x58},             {'y', 0x59},
    {'z', 0x5A},            {SDLK_SEMICOLON, 0xBA},  {SDLK_COLON, 0xBA},      {SDLK_EQUALS, 0xBB},
    {SDLK_PLUS, 0xBB},      {SDLK_COMMA, 0xBC},      {SDLK_MINUS, 0xBD},      {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},     {SDLK_BACKQUOTE, 0xC0},  {SDLK_AT, 0xC0},         {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},    {SDLK_CARET, 0xDE},
    {SDLK_UNDERSCORE, 0xE2}, {SDLK_DELETE, 0x2E},
};

// Keys without a character (and the fallback for characters outside the table above), by position.
inline constexpr KeyPair kVkFromScan[] = {
    {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_B, 0x42}, {SDL_SCANCODE_C, 0x43}, {SDL_SCANCODE_D, 0x44},
    {SDL_SCANCODE_E, 0x45}, {SDL_SCANCODE_F, 0x46}, {SDL_SCANCODE_G, 0x47}, {SDL_SCANCODE_H, 0x48},
    {SDL_SCANCODE_I, 0x49}, {SDL_SCANCODE_J, 0x4A}, {SDL_SCANCODE_K, 0x4B}, {SDL_SCANCODE_L, 0x4C},
    {SDL_SCANCODE_M, 0x4D}, {SDL_SCANCODE_N, 0x4E}, {SDL_SCANCODE_O, 0x4F}, {SDL_SCANCODE_P, 0x50},
    {SDL_SCANCODE_Q, 0x51}, {SDL_SCANCODE_R, 0x52}, {SDL_SCANCODE_S, 0x53}, {SDL_SCANCODE_T, 0x54},
    {SDL_SCANCODE_U, 0x55}, {SDL_SCANCODE_V, 0x56}, {SDL_SCANCODE_W, 0x57}, {SDL_SCANCODE_X, 0x58},
    {SDL_SCANCODE_Y, 0x59}, {SDL_SCANCODE_Z, 0x5A}, {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_2, 0x32},
    {SDL_SCANCODE_3, 0x33}, {SDL_SCANCODE_4, 0x34}, {SDL_SCANCODE_5, 0x35}, {SDL_SCANCODE_6, 0x36},
    {SDL_SCANCODE_7, 0x37}, {SDL_SCANCODE_8, 0x38}, {SDL_SCANCODE_9, 0x39}, {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0xDC}, {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF}, {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F2, 0x71}, {SDL_SCANCODE_F3, 0x72}, {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75}, {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78}, {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F11, 0x7A}, {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_F13, 0x7C}, {SDL_SCANCODE_F14, 0x7D}, {SDL_SCANCODE_F15, 0x7E}, {SDL_SCANCODE_F16, 0x7F},
    {SDL_SCANCODE_F17, 0x80}, {SDL_SCANCODE_F18, 0x81}, {SDL_SCANCODE_F19, 0x82}, {SDL_SCANCODE_F20, 0x83},
    {SDL_SCANCODE_F21, 0x84}, {SDL_SCANCODE_F22, 0x85}, {SDL_SCANCODE_F23, 0x86}, {SDL_SCANCODE_F24, 0x87},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62}, {SDL_SCANCODE_KP_3, 0x63}, {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65}, {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_COMMA, 0x6C}, {SDL_SCANCODE_KP_EQUALS, 0x92}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_SLEEP, 0x5F}, {SDL_SCANCODE_EXECUTE, 0x2B},
    {SDL_SCANCODE_HELP, 0x2F}, {SDL_SCANCODE_SELECT, 0x29}, {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
    {SDL_SCANCODE_INTERNATIONAL2, 0x15}, {SDL_SCANCODE_INTERNATIONAL3, 0xDC}, {SDL_SCANCODE_INTERNATIONAL4, 0x1C},
    {SDL_SCANCODE_INTERNATIONAL5, 0x1D}, {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_LALT, 0xA4}, {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_AC_BACK, 0xA6}, {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9}, {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    {SDL_SCANCODE_AC_HOME, 0xAC}, {SDL_SCANCODE_AUDIOMUTE, 0xAD}, {SDL_SCANCODE_MUTE, 0xAD},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xAF}, {SDL_SCANCODE_AUDIONEXT, 0xB0},
    {SDL_SCANCODE_AUDIOPREV, 0xB1}, {SDL_SCANCODE_AUDIOSTOP, 0xB2}, {SDL_SCANCODE_AUDIOPLAY, 0xB3},
    {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_MEDIASELECT, 0xB5}, {SDL_SCANCODE_COMPUTER, 0xB6},
    {SDL_SCANCODE_CALCULATOR, 0xB7},
};

// clang-format on

// The pair lists above as tables indexed by the SDL code; 0 = no code.
template <size_t N, size_t M> constexpr std::array<uint8_t, N> key_table(const KeyPair (&pairs)[M]) {
    // The braces zero the whole array, so a code that no list mentions reads as 0. The filling
    // loop also depends on this, since it takes 0 to mean that the entry is still unset.
    std::array<uint8_t, N> t{};
    // Each pair is stored at the index of its SDL code, so a lookup needs no search: {'a', 0x41}
    // puts 0x41 at index 97. A pair outside 0..N-1 is skipped instead of written out of bounds.
    // When two pairs share a `from`, the first one stays, because an entry is written only while
    // it is 0; to change a mapping, edit its pair, as a second one appended to the list has no
    // effect.
    for (const KeyPair& p : pairs)
        if (p.from >= 0 && static_cast<size_t>(p.from) < N && t[static_cast<size_t>(p.from)] == 0)
            t[static_cast<size_t>(p.from)] = p.to;
    return t;
}

// Built at compile time, and inline, so all sources that include this header share one table. The
// index is the key's position whatever the layout: SDL_SCANCODE_A is 4, so entry 4 holds 0x1E.
inline constexpr auto kScanOfSdl = key_table<SDL_NUM_SCANCODES>(kScanFromSdl);
// Only four entries are filled: ':' (58) gives 0x92, '@' (64) gives 0x91, '^' (94) gives 0x90 and
// '_' (95) gives 0x93. The zeros everywhere else are what sends other characters on to the table
// by position. 0x90 is also the code of SDL_SCANCODE_AUDIOPREV in kScanOfSdl, so the two keys
// cannot be told apart by scan code.
inline constexpr auto kScanOfChar = key_table<128>(kScanFromChar);
// Letters are listed in lower case only, because SDL's key code names the key without Shift:
// Shift+A still arrives as 'a' (97) and gives 0x41. Entries 65 to 90 therefore stay 0. Different
// characters may share a virtual key where layouts put them on different keys: ';' and ':' both
// give 0xBA, and '`' and '@' both give 0xC0.
inline constexpr auto kVkOfChar = key_table<128>(kVkFromChar);
// Left and right modifiers get separate codes here, 0xA0 to 0xA5. The shared codes 0x10, 0x11 and
// 0x12 are deliberately absent: rebuild_key_states in input_events.cpp derives them from the
// pairs, so that releasing one Shift while the other is held keeps 0x10 down. Keypad digits also
// have their own codes: SDL_SCANCODE_KP_1 gives 0x61 where SDL_SCANCODE_1 gives 0x31.
inline constexpr auto kVkOfScan = key_table<SDL_NUM_SCANCODES>(kVkFromScan);

// The virtual-key code of a key event: by its character when it has one we know, else by its position.
constexpr uint8_t vk_of_key(int32_t keycode, int scancode) {
    // The character comes first so that the key follows the layout: on a French keyboard the key
    // at SDL_SCANCODE_Q types 'a' and gives 0x41, where its position would give 0x51. The range
    // test has to precede the lookup, since key codes of keys without a character lie far outside
    // the 128 entries.
    if (keycode >= 0 && keycode < 128 && kVkOfChar[static_cast<size_t>(keycode)] != 0)
        return kVkOfChar[static_cast<size_t>(keycode)];
    // Reached for key codes outside 0..127 and also for characters whose entry is 0. A key at
    // SDL_SCANCODE_1 whose character is '&' (38, not listed) thus still gives 0x31, the code of
    // the digit at that position.
    if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) return kVkOfScan[static_cast<size_t>(scancode)];
    // Zero means the key has no virtual-key code. on_key stores it like any other result, and
    // rebuild_key_states skips zeros, so such a key sets nothing in the virtual-key state.
    return 0;
}

// Works like vk_of_key but with the tables the other way in weight: nearly every key is decided by
// position, and the character matters for four keys only. on_key calls both functions with the
// same event and keeps the results until the release, so a layout switch while a key is held
// cannot leave a code stuck.
constexpr uint8_t scan_of_key(int32_t keycode, int scancode) {
    // A key at SDL_SCANCODE_LEFTBRACKET that types '@' gives 0x91 here instead of the 0x1A of its
    // position. On a layout where '@' needs Shift the key code is the unshifted character, for
    // example '2', whose entry is 0, and the position decides.
    if (keycode >= 0 && keycode < 128 && kScanOfChar[static_cast<size_t>(keycode)] != 0)
        return kScanOfChar[static_cast<size_t>(keycode)];
    // A scancode outside the table gives 0, as does SDL_SCANCODE_UNKNOWN, which is index 0 and has
    // no pair; the caller treats both as a key without a scan code.
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kScanOfSdl[static_cast<size_t>(scancode)] : 0;
}

} // namespace plat
