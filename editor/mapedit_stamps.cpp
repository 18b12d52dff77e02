/*
 * Keeps the list of recent stamps, newest first, as fixed-size byte records with a parallel array
 * of document copies. The add functions build a zero-filled record; pieces and placement codes
 * pass through insert, which looks for an equal record, while map areas go straight to push_front
 * with their copy. Records move down as new ones arrive but mapedit_stamp_cur does not follow, so
 * after a true answer the caller must set it to 0.
 */
#include "editor/mapedit_stamps.hpp"

#include <cstring>

#include "editor/mapedit_files.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

uint8_t mapedit_stamps[STAMP::COUNT][STAMP::SIZE];
uint8_t* mapedit_stamp_copies[STAMP::COUNT];
int32_t mapedit_stamp_cur = -1;

const uint16_t mapedit_enemy_codes[kEnemyCodeCount] = {
    779, 780, 781, 782, 740, 741, 742, 743, 744, 745, 746, 747, 748, 749, 750, 751, 752, 753, 754, 755, 756,
    757, 758, 759, 760, 761, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771, 772, 773, 774, 775, 776, 777};
const uint16_t mapedit_ally_codes[kAllyCodeCount] = {716, 717, 718, 719, 720, 721, 722, 723, 724, 725};

namespace {

using Entry = uint8_t[STAMP::SIZE];
uint32_t copy_serial = 0;

void entry_begin(Entry e, uint32_t kind) {
    // Zeroing the whole record matters because insert compares all its bytes: fields a kind does
    // not use must be equal in equal stamps.
    std::memset(e, 0, STAMP::SIZE);
    plat::wr_u32(e, STAMP::OFF_USED, 1);
    plat::wr_u32(e, STAMP::OFF_KIND, kind);
}

// An entry of a rectangle: a texture's (kind 0) or the map's (kind 1).
void entry_rect(Entry e, uint32_t kind, int32_t texture, int32_t src_x, int32_t src_y, int32_t width, int32_t height) {
    entry_begin(e, kind);
    plat::wr_i32(e, STAMP::OFF_TEXTURE, texture);
    plat::wr_i32(e, STAMP::OFF_SRC_X, src_x);
    plat::wr_i32(e, STAMP::OFF_SRC_Y, src_y);
    plat::wr_i32(e, STAMP::OFF_W, width);
    plat::wr_i32(e, STAMP::OFF_H, height);
}

void drop_copy(int32_t i) {
    mem_free(mapedit_stamp_copies[i]);
    mapedit_stamp_copies[i] = nullptr;
}

// The oldest entry falls off the end; the new one goes first.
void push_front(const Entry e, uint8_t* copy) {
    // The last copy is freed first, since the shift overwrites its pointer. The loop runs from the
    // end so that each entry is moved before it is replaced. Slot 0 is then overwritten without a
    // free, because its copy now belongs to slot 1.
    drop_copy(STAMP::COUNT - 1);
    for (int32_t i = STAMP::COUNT - 1; i > 0; i--) {
        std::memcpy(mapedit_stamps[i], mapedit_stamps[i - 1], STAMP::SIZE);
        mapedit_stamp_copies[i] = mapedit_stamp_copies[i - 1];
    }
    std::memcpy(mapedit_stamps[0], e, STAMP::SIZE);
    mapedit_stamp_copies[0] = copy;
}

// An entry already listed becomes current instead of being added again.
bool insert(const Entry e) {
    for (int32_t i = 0; i < static_cast<int32_t>(STAMP::COUNT); i++) {
        if (plat::rd_u32(mapedit_stamps[i], STAMP::OFF_USED) == 0) continue;
        if (std::memcmp(mapedit_stamps[i], e, STAMP::SIZE) == 0) {
            mapedit_stamp_cur = i;
            return false;
        }
    }
    push_front(e, nullptr);
    return true;
}

bool add_code(uint32_t kind, const uint16_t* codes, int32_t count, int32_t px, int32_t py) {
    // Division truncates toward zero, so -1 / 80 would pass as column 0 without this test.
    if (px < 0 || py < 0) return false;
    const int32_t column = px / 80;
    if (column >= kPaletteColumns) return false;
    // Position (170, 90) is column 2, row 1, so index 8: enemy code 744 or ally code 724. No
    // scroll offset is added here, so positions count from the palette's top. Columns past the
    // sixth are refused above, or they would run into the next row.
    const int32_t at = column + kPaletteColumns * (py / 80);
    // A cell past the palette's last code holds nothing to stamp.
    if (at >= count) return false;
    Entry e;
    entry_begin(e, kind);
    plat::wr_u32(e, STAMP::OFF_CODE, codes[at]);
    return insert(e);
}

} // namespace

void mapedit_stamp_clear() {
    for (int32_t i = 0; i < static_cast<int32_t>(STAMP::COUNT); i++) drop_copy(i);
    std::memset(mapedit_stamps, 0, sizeof(mapedit_stamps));
    // Entry 0 is current but unused, so mapedit_stamp_current answers null until a stamp is added.
    mapedit_stamp_cur = 0;
}

bool mapedit_stamp_add_piece(int32_t texture, int32_t src_x, int32_t src_y, int32_t width, int32_t height) {
    Entry e;
    entry_rect(e, STAMP::KIND_PIECE, texture, src_x, src_y, width, height);
    return insert(e);
}

bool mapedit_stamp_add_enemy(int32_t palette_x, int32_t palette_y) {
    return add_code(STAMP::KIND_ENEMY, mapedit_enemy_codes, kEnemyCodeCount, palette_x, palette_y);
}

bool mapedit_stamp_add_ally(int32_t palette_x, int32_t palette_y) {
    return add_code(STAMP::KIND_ALLY, mapedit_ally_codes, kAllyCodeCount, palette_x, palette_y);
}

bool mapedit_stamp_add_area(int32_t src_x, int32_t src_y, int32_t width, int32_t height) {
    const uint8_t* doc = mapedit_doc();
    if (!doc) return false;
    auto* copy = static_cast<uint8_t*>(mem_alloc(MAPDOC::SIZE, "mxx"));
    if (!copy) return false;
    // The whole document is copied, so later edits to the map do not alter the stamp. push_front
    // takes ownership of the copy.
    std::memcpy(copy, doc, MAPDOC::SIZE);
    Entry e;
    entry_rect(e, STAMP::KIND_AREA, 0, src_x, src_y, width, height);
    // Gives every area stamp a nonzero serial: when the counter wraps to 0 it is advanced once
    // more, to 1. Records of the other kinds keep 0 here.
    plat::wr_u32(e, STAMP::OFF_COPY, ++copy_serial == 0 ? ++copy_serial : copy_serial);
    push_front(e, copy);
    return true;
}

const uint8_t* mapedit_stamp_current() {
    if (mapedit_stamp_cur < 0 || mapedit_stamp_cur >= static_cast<int32_t>(STAMP::COUNT)) return nullptr;
    const uint8_t* e = mapedit_stamps[mapedit_stamp_cur];
    return plat::rd_u32(e, STAMP::OFF_USED) ? e : nullptr;
}
