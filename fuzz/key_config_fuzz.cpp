// The key configuration and the display block as the system file stores them: the key map is built from them and
// a few frames of key words run with every key down.
#include <cstdint>
#include <cstring>

#include "platform/input.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/game_input.hpp"
#include "shell/input/key_words.hpp"

namespace {
// The fuzz input covers the display block and the key configuration: offsets 35,424 .. 36,000.
constexpr uint32_t kFirst = 35424;
constexpr uint32_t kLast = 36000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        plat::joy_refuse_start_for_test(true);
        return GameInput::Initialize();
    }();
    if (!started) return 0;
    std::memset(sys_save + kFirst, 0, kLast - kFirst);
    std::memcpy(sys_save + kFirst, data, size < kLast - kFirst ? size : kLast - kFirst);
    sys_save[OFF_SYS_SAVE_INPUT_TRACE] = 0;
    engine_config.window_active = 1;
    key_map_init();
    std::memset(kbd_state, 1, sizeof(kbd_state));
    key_kbd_learn_state = 1;
    key_pad_learn_state = 1;
    for (int f = 0; f < 3; f++) {
        GameInput::UpdatePads();
        key_update();
    }
    return 0;
}
