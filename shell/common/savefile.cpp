#include "shell/common/savefile.hpp"

#include <cstdio>
#include <cstring>

#include "platform/fs.hpp"
#include "platform/memory_pages.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/memory.hpp"

namespace {

struct SaveFiles {
    char folder[8];
    char prefix[8];
    char ext[8];
    uint8_t* main;
    uint8_t* work;
    int use_work;
    int main_is_own; // the main buffer is the allocation made here
    int enabled;
    char path[64];
};

SaveFiles sf;

} // namespace

void savefile_clear_block(void* block, uint32_t size) {
    // Its pages are replaced rather than written: a 37 MB block is cleared at once and costs no resident memory.
    plat::clear_memory(block, size);
}

namespace {

void clear_block(uint8_t* block) {
    savefile_clear_block(block, SAVEFILE_BUFFER_SIZE);
}

// The buffers are made when first used: the game hands over its own block at once, and the work buffer is
// needed only when a slot is looked into.
uint8_t* made(uint8_t** buffer, const char* tag) {
    if (!*buffer) {
        *buffer = static_cast<uint8_t*>(mem_alloc(SAVEFILE_BUFFER_SIZE, tag));
        if (*buffer) clear_block(*buffer);
    }
    return *buffer;
}

uint8_t* main_buffer() {
    return sf.main_is_own ? made(&sf.main, "gameflag") : sf.main;
}

} // namespace

void savefile_reset() {
    // Nothing is held at the boot's reset; a later one gives back what was allocated here.
    if (sf.main_is_own) mem_free(sf.main);
    mem_free(sf.work);
    sf = SaveFiles{};
}

void savefile_init() {
    savefile_reset();
    std::snprintf(sf.folder, sizeof(sf.folder), "SAV");
    std::snprintf(sf.prefix, sizeof(sf.prefix), "QX_");
    std::snprintf(sf.ext, sizeof(sf.ext), "SAV");
    sf.main_is_own = 1;
    savefile_make_dir();
    file_remove_unfinished(); // the folder the game runs from may differ from the one the start looked at
    sf.enabled = 1;
    sf.use_work = 0;
}

void savefile_set_buffer(void* block) {
    if (!sf.enabled || !block) return;
    if (sf.main_is_own) mem_free(sf.main);
    sf.main_is_own = 0;
    sf.main = static_cast<uint8_t*>(block);
    if (sf.work) clear_block(sf.work);
    clear_block(sf.main);
}

const char* savefile_path(int slot) {
    if (sf.folder[0])
        std::snprintf(sf.path, sizeof(sf.path), "%s\\%s%03d.%s", sf.folder, sf.prefix, slot, sf.ext);
    else
        std::snprintf(sf.path, sizeof(sf.path), "%s%03d.%s", sf.prefix, slot, sf.ext);
    return sf.path;
}

int savefile_write(int slot) {
    return savefile_write_size(slot, SAVEFILE_BUFFER_SIZE);
}

int savefile_write_size(int slot, uint32_t size) {
    if (!sf.enabled) return 0;
    if (size > SAVEFILE_BUFFER_SIZE) size = SAVEFILE_BUFFER_SIZE;
    uint8_t* block = main_buffer();
    if (!block) return 0;
    return file_save(savefile_path(slot), block, size);
}

int savefile_read(int slot) {
    if (!sf.enabled) return 0;
    return file_load(savefile_path(slot), savefile_buffer(), SAVEFILE_BUFFER_SIZE);
}

int savefile_exists(int slot) {
    if (!sf.enabled) return 0;
    return file_exists(savefile_path(slot));
}

const FILE_DATE* savefile_date(int slot) {
    if (!sf.enabled) return nullptr;
    file_date(savefile_path(slot));
    return file_date_fields();
}

void savefile_use_main() {
    sf.use_work = 0;
}
void savefile_use_work() {
    sf.use_work = 1;
}
int savefile_is_work() {
    return sf.use_work ? 1 : 0;
}

uint8_t* savefile_buffer() {
    if (!sf.enabled) return nullptr;
    return sf.use_work ? made(&sf.work, "gameflag_w") : main_buffer();
}

void savefile_clear_active() {
    if (uint8_t* b = savefile_buffer()) clear_block(b);
}

void savefile_clear_word(uint32_t index) {
    uint8_t* b = savefile_buffer();
    if (!b || index >= SAVEFILE_BUFFER_SIZE / 4) return;
    std::memset(b + index * 4, 0, 4);
}

void savefile_make_dir() {
    std::string dir = game_path(sf.folder[0] ? sf.folder : "SAV");
    if (!plat::path_is_dir(dir)) plat::make_dir(dir);
}
