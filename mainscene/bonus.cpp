// Evaluating, picking, granting and marking the bonus events.
#include "mainscene/bonus.hpp"
#include "castle/kaitori.hpp"

#include <cstring>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "mainscene/item_book.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_special.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/info_popup.hpp"

BONUS_EVAL bonus_eval = {0, 0, 0, 0};
int32_t bonus_pending = 0;

namespace {

// Where a bonus's progress comes from.
enum Source : uint8_t {
    kU64,         // a u64 statistic; ids after the first of the row read `step` bytes further on
    kU32,         // a u32 statistic
    kLevelBest,   // the highest level among the kept units
    kJobsBest,    // the most mastered jobs of one kept unit
    kDefeatsBest, // the most enemies one kept unit has defeated
    kMonsterBook, // monster kinds seen in percent
    kItemBook,    // collectable items obtained in percent
    kRecipeBook,  // recipe results made in percent
    kPairs,       // reincarnated-monster pairs seen
};
struct SourceRow {
    int32_t first, last;
    Source source;
    uint32_t offset, step;
};
constexpr SourceRow kSources[] = {
    {1, 2, kU64, SP::OFF_LIFETIME_GOLD, 0},
    {3, 5, kU32, SP::OFF_PLAY_HOURS, 0},
    {6, 10, kU64, SP::OFF_TURN_COUNT, 0},
    {11, 15, kU64, SP::OFF_STAT_DEFEATS, 0},
    {16, 21, kU64, SP::OFF_ITEMS_OBTAINED_STAT, 0},
    {22, 26, kU64, SP::OFF_STAT_QUESTS_CLEARED, 0},
    {27, 30, kU64, SP::OFF_STAT_SCOUTS, 0},
    {31, 31, kU64, SP::OFF_STAT_MAOU_SCOUTS, 0},
    {32, 36, kU64, SP::OFF_STAT_BREEDINGS, 0},
    {37, 40, kU64, SP::OFF_STAT_SKILL_PASSINGS, 0},
    {41, 43, kU64, SP::OFF_STAT_ALCHEMY, 0},
    {44, 46, kU64, SP::OFF_STAT_FORGES, 0},
    {47, 49, kU64, SP::OFF_STAT_FUSIONS, 0},
    {50, 53, kMonsterBook, 0, 0},
    {54, 57, kItemBook, 0, 0},
    {58, 61, kRecipeBook, 0, 0},
    {62, 66, kU32, SP::OFF_TAVERN_HIRES, 0},
    {67, 68, kLevelBest, 0, 0},
    {69, 69, kJobsBest, 0, 0},
    {70, 72, kDefeatsBest, 0, 0},
    {73, 74, kPairs, 0, 0},
    {75, 76, kU64, SP::OFF_STAT_STEALS, 0},
    {77, 83, kU64, SP::OFF_STAT_FAMILY_DEFEATS, 8},
    {84, 85, kU64, SP::OFF_STAT_TRIALS, 0},
    {86, 89, kU64, SP::OFF_STAT_TIZU_CLEARS, 0},
    {90, 92, kU64, SP::OFF_STAT_TIZU_BY_STARS + 8, 8},
    {93, 96, kU64, SP::OFF_STAT_MAOU_CLEARS, 0},
    {97, 99, kU64, SP::OFF_STAT_MAOU_BY_STARS + 8, 8},
    {100, 101, kU64, SP::OFF_STAT_MAOU35_CLEARS, 8},
    {102, 103, kU64, SP::OFF_ADVENTURE_LEVEL, 0},
};

// Targets that hold whatever the stored table says.
struct FixedTarget {
    int32_t id;
    int64_t target;
};
constexpr FixedTarget kFixedTargets[] = {{67, 100}, {68, 1000}, {69, 15}, {74, 15}};

struct Companion {
    int32_t id, kind;
};
constexpr Companion kCompanions[] = {{2, 75}, {3, 242}, {11, 39}, {16, 153}, {33, 40}, {34, 101}};

// The special maps that a granted bonus made and that the load repair makes again when they went missing.
struct RepairPair {
    int32_t id, item;
};
constexpr RepairPair kRepairPairs[] = {{87, 2356}, {88, 2357}, {89, 2358}, {69, 2359}, {103, 2355}};

const SourceRow* source_of(int32_t id) {
    for (const SourceRow& r : kSources)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// The best of a value over the kept units (slots 245-1444 in use).
template <typename F> int64_t best_of_units(F value) {
    int64_t best = 0;
    bool any = false;
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0) continue;
        const int64_t v = value(u);
        if (!any || v > best) best = v;
        any = true;
    }
    return best;
}

int64_t percent_of(int64_t part, int64_t whole) {
    return whole > 0 ? part * 100 / whole : 0;
}

int64_t progress_of(int32_t id) {
    const SourceRow* r = source_of(id);
    if (!r) return 0;
    switch (r->source) {
    case kU64:
        return plat::rd_i64(sys_para, r->offset + r->step * static_cast<uint32_t>(id - r->first));
    case kU32:
        return plat::rd_u32(sys_para, r->offset);
    case kLevelBest:
        return best_of_units([](const uint8_t* u) { return plat::rd_i64(u, CHR::OFF_LEVEL); });
    case kJobsBest:
        return best_of_units([](const uint8_t* u) { return static_cast<int64_t>(job_count_mastered(u)); });
    case kDefeatsBest:
        return best_of_units([](const uint8_t* u) { return plat::rd_i64(u, CHR::OFF_ENEMIES_DEFEATED); });
    case kMonsterBook:
        return percent_of(roster_count_seen_mon(), roster_count_mon());
    case kItemBook:
        return item_book_percent();
    case kRecipeBook:
        return renkin_made_percent();
    case kPairs:
        return chr_pair_seen_count();
    }
    return 0;
}

uint8_t* handed_mark(int32_t id) {
    return sys_para + SP::OFF_BONUS_HANDED + id;
}
uint8_t* earned_mark(int32_t id) {
    return sys_para + SP::OFF_BONUS_EARNED + id;
}

// The map bag of the reward's kind has room; true for rewards that are no map.
bool map_room_for(int32_t item) {
    if (item == 2354 || item == 2355 || item == 2360 || item == 2361) return tizu_count_maou() < tizu_max_count();
    if (item >= 2356 && item <= 2359) return tizu_count_normal() < tizu_max_count();
    return true;
}

} // namespace

int32_t bonus_check(int32_t id) {
    bonus_eval = {0, 0, 0, 0};
    if (!sys_para || id < 1 || id > kBonusCount) return 0;
    bonus_eval.reward = list_data_id(list_data_find(kBonusRewardList), id);
    bonus_eval.progress = progress_of(id);
    bonus_eval.target = bonus_target_tbl[id];
    for (const FixedTarget& f : kFixedTargets)
        if (f.id == id) bonus_eval.target = f.target;
    for (const Companion& c : kCompanions)
        if (c.id == id) bonus_eval.companion = c.kind;
    return bonus_eval.progress >= bonus_eval.target;
}

int32_t bonus_find_next() {
    bonus_pending = 0;
    if (!sys_para) return 0;
    for (int32_t id = 1; id <= kBonusCount; id++) {
        if (*earned_mark(id) || !bonus_check(id)) continue;
        // A reward that is no item of the data is never handed out; the bonus waits for data that names one. A
        // companion is always taken: each has her joining event.
        const int32_t item = bonus_eval.reward;
        const bool take = bonus_eval.companion != 0 || (item > 0 && bag_can_add(item) && map_room_for(item));
        if (!take) continue;
        *handed_mark(id) = 1;
        bonus_pending = id;
        return 1;
    }
    return 0;
}

int32_t bonus_grant_show() {
    const int32_t id = bonus_pending;
    if (!sys_para || id < 1 || id > kBonusCount) return 0;
    bonus_check(id);
    info_reset();
    info_set_title(bonus_label_tbl[id]);
    const int32_t item = bonus_eval.reward;
    // A kind marked for buy-back arrives as its sale value.
    const bool sold = item > 0 && kaitori_sell_on_grant(item);
    const uint32_t handle = item > 0 && !sold ? bag_add(item) : 0;
    const int32_t map = item > 0 && !sold ? item_use_field(item) : 0;
    // Only what really arrived is announced.
    char line[kInfoLineSize] = {};
    if (sold)
        std::strncpy(line, item_name(item), sizeof line - 1);
    else if (map)
        std::strncpy(line, tizu_name_by_id(map), sizeof line - 1);
    else if (handle)
        std::strncpy(line, bag_item_name(handle), sizeof line - 1);
    if (line[0]) {
        std::strncat(line, "を　手に入れた！", sizeof line - 1 - std::strlen(line));
        info_add_line(line);
    }
    info_show();
    if (bonus_eval.companion) {
        info_close();
        return 1;
    }
    se_play_agari();
    return 0;
}

void bonus_mark_done() {
    if (!sys_para) return;
    if (bonus_pending >= 1 && bonus_pending <= kBonusCount) *earned_mark(bonus_pending) = 1;
    bonus_pending = 0;
}

int32_t bonus_any_done() {
    if (!sys_para) return 0;
    for (int32_t id = 1; id <= kBonusCount; id++)
        if (*earned_mark(id)) return 1;
    return 0;
}

void bonus_repair() {
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_BONUS_REPAIR_MARK) != 0) return;
    for (const RepairPair& p : kRepairPairs)
        if (*handed_mark(p.id) == 1 && *earned_mark(p.id) && !tizu_has_special_for_item(p.item)) item_use_field(p.item);
    plat::wr_u32(sys_para, SP::OFF_BONUS_REPAIR_MARK, 1);
}

int32_t bonus_id_list(int32_t* buffer, int32_t size) {
    for (int32_t i = 0; i < size; i++) buffer[i] = i < kBonusCount ? i + 1 : 0;
    return kBonusCount;
}
