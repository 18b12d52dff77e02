// A new game in the active save buffer, the game-started flag, and gold and the stored-experience pool.
#include <cstring>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/save.hpp"
#include "data/save/names.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/roster.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"

const char* const difficulty_name_tbl[8] = {"未設定　　", "超やさしい", "やさしい　",   "ノーマル　",
                                            "ハード　　", "さいきょう", "エキスパート", "ひら　　　"};

namespace {

// Passed to nakama_add_lv1, which has to run before hero_unit_get can be asked for the hero.
constexpr int32_t kHeroKind = 8;
constexpr int32_t kStartItem = 1889;
constexpr int32_t kStartItemCount = 10;
constexpr uint32_t kUnnamedEntries = 32;
constexpr int32_t kPartySlots = 4;

struct WorldDefault {
    uint32_t off, value;
};
// What a new game holds besides zeros; the autosave switch starts off.
constexpr WorldDefault kNewGameWords[] = {
    {SP::OFF_AUTOSAVE_OFF, 1},  {SP::OFF_NEW_GAME_STAMP, 0x20121220},
    {SP::OFF_MUSIC_WORLD, 5},   {SP::OFF_MUSIC_FIELD, 6},
    {SP::OFF_MUSIC_SCREEN, 5},  {SP::OFF_MUSIC_STAGE, 9},
    {SP::OFF_WORD_799712, 5},   {SP::OFF_NEW_GAME_VALUE, 11},
    {SP::OFF_DIFFICULTY, 3},    {SP::OFF_WORLD_MAP_WORD, 0},
    {SP::OFF_DAY_END_999, 999}, {SP::OFF_CHAPTER, 1},
};

} // namespace

// Clearing and binding come first: the writes below go through sys_para, and they rely on every
// word they leave out being zero already. The defaults follow, then the arguments that may replace
// them, and last the hero, the items and the lists that need the filled record.
void save_new_game(int32_t value, int32_t difficulty, const char* hero_name) {
    savefile_clear_active();
    save_bind();
    uint8_t* w = sys_para;
    // Placeholders for the first 32 entries; an index past the table is ignored by char_name_set.
    // Entry 0 is overwritten further down once the hero's record exists.
    for (uint32_t i = 0; i < kUnnamedEntries; i++) char_name_set(i, "？？？？");
    name_copy(w + SP::OFF_HERO_NAME, SP::CHAR_NAME_LEN, hero_name ? hero_name : "");

    plat::wr_i32(w, SP::OFF_GAME_MODE, save_mode_get());
    // Written before the two arguments so that these can replace a default. A value or difficulty
    // of 0 or less keeps it: the words then stay 11 and 3.
    for (const WorldDefault& d : kNewGameWords) plat::wr_u32(w, d.off, d.value);
    if (value > 0) plat::wr_i32(w, SP::OFF_NEW_GAME_VALUE, value);
    if (difficulty > 0) plat::wr_i32(w, SP::OFF_DIFFICULTY, difficulty);
    plat::wr_i64(w, SP::OFF_TURN_COUNT, 1);
    plat::wr_i64(w, SP::OFF_ADVENTURE_LEVEL, 1);
    for (int32_t i = 0; i < kPartySlots; i++) plat::wr_i32(w, SP::OFF_PARTY_SLOTS + 4 * i, CHR::ID_NONE);

    nakama_add_lv1(kHeroKind);
    for (int32_t i = 0; i < kStartItemCount; i++) bag_add(kStartItem);
    // The hero's name is kept in several places: the world record's own field above, the unit
    // record here, and entry 0 of the name table, from where it reaches the system file. The unit
    // is named first because char_name_from_unit reads the name back from it.
    if (uint8_t* hero = hero_unit_get()) {
        name_copy(hero + CHR::OFF_NAME, CHR::NAME_LEN, hero_name ? hero_name : "");
        char_name_from_unit(0, hero);
    }
    plat::wr_u32(w, SP::OFF_EXP_RULE, 6);
    plat::wr_i64(w, SP::OFF_GOLD, 100);
    siro_room_reset();
    chr_list_build();
}

bool save_game_started() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_GAME_STARTED) != 0;
}

void save_game_started_set() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_GAME_STARTED, 1);
}

// The purse and the lifetime total are raised by the same amount but capped separately. gold_sub
// leaves the lifetime total alone, so spending doesn't lower it.
void gold_add(int64_t amount) {
    if (!sys_para) return;
    plat::wr_i64(sys_para, SP::OFF_GOLD, add_cap64(plat::rd_i64(sys_para, SP::OFF_GOLD), amount));
    plat::wr_i64(sys_para, SP::OFF_LIFETIME_GOLD, add_cap64(plat::rd_i64(sys_para, SP::OFF_LIFETIME_GOLD), amount));
}

// Stops at zero instead of refusing: from 100 gold, 30 leaves 70 and 250 leaves 0. A caller that
// must not undercharge has to compare first. The 128-bit difference keeps a negative amount from
// overflowing before the clamp.
void gold_sub(int64_t amount) {
    if (!sys_para) return;
    const int64_t gold = plat::rd_i64(sys_para, SP::OFF_GOLD);
    plat::wr_i64(sys_para, SP::OFF_GOLD, gold < amount ? 0 : clamp_i64(static_cast<__int128>(gold) - amount));
}

// Works like gold_add, with the pool and its lifetime total capped one by one.
void exp_pool_add(int64_t amount) {
    if (!sys_para) return;
    plat::wr_i64(sys_para, SP::OFF_EXP_POOL, add_cap64(plat::rd_i64(sys_para, SP::OFF_EXP_POOL), amount));
    plat::wr_i64(sys_para, SP::OFF_LIFETIME_POOL_EXP,
                 add_cap64(plat::rd_i64(sys_para, SP::OFF_LIFETIME_POOL_EXP), amount));
}
