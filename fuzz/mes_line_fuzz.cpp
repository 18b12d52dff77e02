// Script lines with the message markup as the message files bring them: parsed in the three name modes, laid out
// and typed on a window, kept by the log and cut into balloon rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/message/mes_log.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/message/serifu.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> line(data, data + size);
    line.push_back('\0');
    static std::unique_ptr<MES_WINDOW> w(new MES_WINDOW);
    std::vector<uint16_t> codes(kMesCodeMax);
    char voice[kMesVoiceSize], speaker[kMesSpeakerSize];
    for (int32_t mode = 0; mode < 3; mode++) {
        std::memset(static_cast<void*>(w.get()), 0, sizeof(MES_WINDOW));
        w->name_mode = mode;
        w->columns = mode == 1 ? 30 : 32;
        w->keep_rows = 3;
        w->pitch_x = w->pitch_y = 26;
        mes_window_cur = w.get();
        mes_parse_line(line.data(), codes.data(), voice, speaker, mode, w->columns);
        mes_layout_cells(codes.data());
        mes_type_all();
        mes_relay_rows();
        mes_type_all();
    }
    mes_window_cur = nullptr;
    mes_log_add(line.data());
    char rows[kSerifuRows][kSerifuRowSize];
    serifu_split_rows(line.data(), rows);
    return 0;
}
