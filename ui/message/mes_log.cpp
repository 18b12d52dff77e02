// The message log's records: lines appended as written, the oldest 512 dropped when all 1,008 are used.
#include <cstring>

#include "shell/common/text_cut.hpp"
#include "ui/message/mes_log.hpp"

// Keeps the log in one fixed array where count is both the number of lines and the next free
// record. Readers get pointers into that array, not copies.
MES_LOG mes_log;

void mes_log_add(const char* line) {
    if (mes_log.count >= kMesLogLines) {
        // Records 512 to 1,007 move to 0 to 495 and the new line takes 496, so a kept line's
        // number falls by 512.
        std::memmove(mes_log.records[0], mes_log.records[kMesLogDrop],
                     sizeof(mes_log.records[0]) * (kMesLogLines - kMesLogDrop));
        mes_log.count = kMesLogLines - kMesLogDrop;
    }
    uint8_t* r = mes_log.records[mes_log.count];
    std::memset(r, 0, kMesLogRecordSize);
    r[OFF_MES_LOG_HAS_VOICE] = 0;
    r[OFF_MES_LOG_MARK] = 1;
    text_copy_cut(reinterpret_cast<char*>(r), kMesLogTextMax + 1, line ? line : "");
    mes_log.count++;
}

void mes_log_clear() {
    std::memset(&mes_log, 0, sizeof(mes_log));
}

const char* mes_log_line(int32_t i) {
    if (i < 0 || i >= mes_log.count) return nullptr;
    return reinterpret_cast<const char*>(mes_log.records[i]);
}
