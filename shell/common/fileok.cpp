#include "shell/common/fileok.hpp"

#include <cstring>

#include "shell/common/file_routines.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

uint8_t* list = nullptr;
uint32_t used = 0;
bool changed = false;
// Set when the file exists but could not be read: the list then lives in memory only for this run, so that the
// labels recorded in the file are not written over.
bool write_blocked = false;
const char* file_name = nullptr;

// A list this program wrote: the whole 262,144 bytes, and every record up to the first empty one a label of 1 to 31
// printable ASCII characters and its NUL.
bool usable(const uint8_t* block, uint64_t file_bytes) {
    if (file_bytes != FILEOK_FILE_SIZE) return false;
    for (uint32_t i = 0; i < FILEOK_RECORD_COUNT && block[i * FILEOK_RECORD_SIZE] != 0; i++) {
        const uint8_t* rec = block + i * FILEOK_RECORD_SIZE;
        uint32_t n = 0;
        while (n < FILEOK_RECORD_SIZE && rec[n] > 0x20 && rec[n] < 0x7F) n++;
        if (n == FILEOK_RECORD_SIZE || rec[n] != 0) return false;
    }
    return true;
}

// len is below the record size, so the label's NUL is compared too.
bool record_equals(const uint8_t* rec, const char* label, size_t len) {
    return std::memcmp(rec, label, len + 1) == 0;
}

} // namespace

void fileok_init() {
    mem_free(list);
    list = static_cast<uint8_t*>(mem_alloc(FILEOK_FILE_SIZE, "fileok"));
    used = 0;
    changed = false;
    write_blocked = false;
    if (!list) return;
    std::memset(list, 0, FILEOK_FILE_SIZE);
    file_name = "QX_FILE.SAV";
    fileok_load();
}

void fileok_load() {
    if (!list) return;
    changed = true;
    uint64_t bytes = 0;
    int got = file_exists(file_name) ? file_load(file_name, list, FILEOK_FILE_SIZE, &bytes) : 0;
    if (got < 0) {
        log_txt_printf("fileok: %s cannot be read; it is left as it is\n", file_name);
        write_blocked = true;
    } else if (got > 0 && !usable(list, bytes)) {
        // A damaged list is kept aside and a new one begins; one that cannot be moved is never written over.
        std::memset(list, 0, FILEOK_FILE_SIZE);
        if (!file_set_aside(file_name)) write_blocked = true;
    }
    fileok_write();
    used = 0;
    while (used < FILEOK_RECORD_COUNT && list[used * FILEOK_RECORD_SIZE] != 0) used++;
}

void fileok_write() {
    if (!list || !changed) return;
    if (!write_blocked) file_save(file_name, list, FILEOK_FILE_SIZE);
    changed = false;
}

void fileok_add(const char* label) {
    if (!list || !label || !label[0]) return;
    size_t len = strnlen(label, FILEOK_RECORD_SIZE);
    if (len >= FILEOK_RECORD_SIZE) {
        log_txt_printf("fileok: label too long, not recorded: %.64s\n", label);
        return;
    }
    if (fileok_find(label)) return;
    if (used >= FILEOK_RECORD_COUNT) {
        log_txt_printf("fileok: list full, not recorded: %s\n", label);
        return;
    }
    std::memcpy(list + used * FILEOK_RECORD_SIZE, label, len + 1);
    used++;
    changed = true;
    fileok_write();
}

int fileok_find(const char* label) {
    if (!list || !label) return 0;
    size_t len = strnlen(label, FILEOK_RECORD_SIZE);
    if (len >= FILEOK_RECORD_SIZE) return 0;
    for (uint32_t i = 0; i < used; i++)
        if (record_equals(list + i * FILEOK_RECORD_SIZE, label, len)) return 1;
    return 0;
}

int fileok_count() {
    return static_cast<int>(used);
}
