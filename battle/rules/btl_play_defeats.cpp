// Defeats shown after an action: the falls, the defeated enemies' drops and rewards for their killers, a
// monster's offer to join, and the units that call a companion or strike back once more; and the handing out of
// the items an action brings.
#include <cstdio>
#include <cstring>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_play_steps.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "castle/kaitori.hpp"
#include "data/bag.hpp"
#include "data/growth/battle_exp.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/item.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "quest/drops.hpp"
#include "quest/encounter.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

// Settles who fell and who answers once an action's effects are over. btl_play_defeats goes
// through the log's actors, then its affected units: the fallen yield drops, pending experience
// and gold and perhaps a recruit, while those still standing may enter the call or second-counter
// list. Drops gather in btl_defeat_drops, and after the effect wait btl_play_hand_out announces
// them and passes each to btl_item_take, which bags or sells it.
constexpr int32_t kFallEffect = 6;
constexpr int16_t kForcedFall = 10;
constexpr int32_t kSkillSacrifice = 83;
constexpr uint32_t kRunMap = 1, kRunQuest = 2;
constexpr uint8_t kMapNoListDrops = 16;

// A broken sleep, a broken confusion and a used guard each end their state once the action has been shown.
void clear_broken(uint8_t* u) {
    const struct {
        btl_unit::ActFlag flag;
        int32_t status;
    } broken[3] = {{btl_unit::kSleepBroken, kStatusSleep},
                   {btl_unit::kConfusionBroken, kStatusConfused},
                   {btl_unit::kGuardUsed, kStatusGuardOnce}};
    for (const auto& b : broken) {
        // The flag is cleared along with the status, so a unit listed both as actor and as
        // affected is handled only once.
        if (!btl_unit::act_flag(u, b.flag)) continue;
        btl_unit::set_act_flag(u, b.flag, false);
        btl_status_remove(u, b.status);
    }
}

void list_add(int32_t* list, int32_t& count, int32_t id) {
    // Ids beyond BTL_PLAY_LIST_MAX are left out, which keeps the write inside the array.
    if (count < BTL_PLAY_LIST_MAX) list[count++] = id;
}

void defeated(uint8_t* u) {
    const int32_t id = btl_unit::id(u);
    btl_eff_start(kFallEffect, id);
    uint8_t* killer = chr_get_by_id(plat::rd_i32(u, CHR::OFF_LAST_ATTACKER));
    if (btl_unit_is_enemy(u)) {
        // The drop call stands first in the condition because it must run even without a known
        // killer; the killer only decides whether the drop is counted.
        if (btl_defeat_drop(u) != 0 && killer) btl_count64(killer, CHR::OFF_DROP_COUNTER);
        // The self-sacrifice earns nothing.
        if (btl_base_action(plat::rd_i32(u, CHR::OFF_LAST_SKILL_ON)) != kSkillSacrifice) {
            btl_exp_pending_add(killer, plat::rd_i64(u, CHR::OFF_STAGE_EXP));
            btl_gold_pending_add(killer, plat::rd_i64(u, CHR::OFF_STAGE_GOLD));
        }
        encounter_on_unit(u);
        if (nakama_recruit_roll(u)) {
            // The whole record is copied first and the skill set restored on the copy, so the
            // fallen unit's own record is not altered.
            std::memcpy(btl_recruit_buf, u, CHR::SIZE);
            chr_skillset_restore(btl_recruit_buf);
            btl_recruit_pending = 1;
        }
    }
    btl_enemy_defeated_stats(killer, u);
}

// A unit still standing after an action of its own side's foe may call for help, or else strike back once more.
void responds(uint8_t* u) {
    if (btl_unit_block_status(u) != 0) return;
    uint8_t* attacker = chr_get_by_id(plat::rd_i32(u, CHR::OFF_LAST_ATTACKER));
    // Answers come only to an action in the own sub-mode, so counters and follow-ups do not set
    // off more of them. An attacker that has itself fallen gets none; an attacker id that finds no
    // unit does not stop the check.
    if ((attacker && btl_unit::hp(attacker) <= 0) || btl_log_real.sub_mode != BTL_SUB_OWN) return;
    const int32_t id = btl_unit::id(u);
    if (btl_unit::call_rate(u) != 0) {
        if (rand_table_next() < btl_call_chance(attacker, u)) list_add(btl_call_list, btl_call_count, id);
        // A unit with a call rate ends here even when its roll fails: it never gets a second
        // counter in the same pass.
        return;
    }
    const uint32_t cls = btl_unit::effect_class(u);
    // The class test comes first, so a random number is drawn only for classes 1 to 4.
    if (cls >= 1 && cls <= 4 && rand_table_next() < btl_second_counter_chance(u, attacker))
        list_add(btl_counter2_list, btl_counter2_count, id);
}

// The drops of marked enemies come from the run's own list in a quest, or in a treasure map that allows it.
bool run_list_drops() {
    const uint32_t run = btl_world_u32(SP::OFF_RUN_KIND);
    if (run == kRunQuest) return true;
    if (run != kRunMap) return false;
    const uint8_t* map = tizu_find(static_cast<int32_t>(btl_world_u32(SP::OFF_RUN_MAP)));
    // A map that cannot be found counts as allowing the list.
    return !map || (map[TIZU::OFF_FLAGS] & kMapNoListDrops) == 0;
}

// A fixed quest's boss item drops once: its definition remembers it.
void quest_item_dropped() {
    if (btl_world_u32(SP::OFF_RUN_KIND) != kRunQuest) return;
    const uint8_t* quest = quest_find(static_cast<int32_t>(btl_world_u32(SP::OFF_RUN_QUEST)));
    if (!quest || quest[QUEST::OFF_GENERATED]) return;
    const int32_t def = plat::rd_i32(quest, QUEST::OFF_DEFINITION);
    // The bounds keep the write within 1,024 flags. sys_para needs no test here because
    // btl_defeat_drop, the caller, has already returned if it is null.
    if (def >= 0 && def < 1024) sys_para[SP::OFF_QUEST_ITEM_FLAGS + static_cast<uint32_t>(def)] = 1;
}

// Tries the log's actors with HP left, then the first living deployed unit, where id 0 means none,
// and last the hero, whose HP is not checked.
int32_t speaker() {
    const BTL_LOG& log = btl_log_real;
    for (int32_t i = 0; i < log.actor_count && i < BTL_LOG_IDS; i++)
        if (btl_unit::hp(chr_get_by_id(log.actors[i])) > 0) return log.actors[i];
    if (const int32_t id = deploy_first_alive_id()) return id;
    return btl_unit::id(hero_unit_get());
}

} // namespace

int32_t btl_defeat_drop(uint8_t* unit) {
    if (!unit || !sys_para || sys_para[SP::OFF_DROP_BLOCK] != 0) return 0;
    const bool marked =
        plat::rd_u32(unit, CHR::OFF_STAGE_MARKER) != 0 && plat::rd_u32(unit, CHR::OFF_MISSION_MARK) != 0;
    // A fixed drop outranks everything. Otherwise a marked enemy tries the run's list, and a
    // result of 0 there still falls through to the ordinary roll.
    int32_t item = plat::rd_i32(unit, CHR::OFF_FIXED_DROP);
    if (item != 0) {
        if (marked) quest_item_dropped();
    } else {
        if (marked && run_list_drops()) item = drop_choose_from_list();
        if (item == 0) item = drop_roll(btl_unit::id(unit));
    }
    if (item != 0 && btl_defeat_drop_count < BTL_DEFEAT_DROP_MAX) btl_defeat_drops[btl_defeat_drop_count++] = item;
    // The item is returned even when the drop list is full, so the killer's drop counter still
    // rises.
    return item;
}

int32_t btl_play_defeats() {
    btl_call_count = btl_counter2_count = 0;
    const BTL_LOG& log = btl_log_real;
    bool fell = false;
    for (int32_t i = 0; i < log.actor_count && i < BTL_LOG_IDS; i++) {
        uint8_t* u = chr_get_by_id(log.actors[i]);
        if (!u) continue;
        // The mark is read as signed: 10 and above force a fall whatever HP is left, while a
        // stored 0xFFFF reads as -1 and does not.
        const bool forced = static_cast<int16_t>(plat::rd_u16(u, CHR::OFF_KO_MARK)) >= kForcedFall;
        if (forced || btl_unit::hp(u) <= 0) {
            btl_eff_start(kFallEffect, btl_unit::id(u));
            if (forced) encounter_on_unit(u);
            fell = true;
        }
        clear_broken(u);
    }
    // A separate pass before the next loop, so that responds() reads each unit's block status
    // after its broken states have been removed.
    for (int32_t i = 0; i < log.affected_count && i < BTL_LOG_IDS; i++)
        if (uint8_t* u = chr_get_by_id(log.affected[i])) clear_broken(u);
    for (int32_t i = 0; i < log.affected_count && i < BTL_LOG_IDS; i++) {
        uint8_t* u = chr_get_by_id(log.affected[i]);
        if (!u) continue;
        if (btl_unit::hp(u) <= 0) {
            defeated(u);
            fell = true;
        } else {
            responds(u);
        }
    }
    // The wait state is also where experience is shared and defeat drops are passed on; with
    // nobody fallen both are skipped.
    return fell ? kPlayDefeatsWait : kPlayLevelUp;
}

void btl_item_take(int32_t item, char* text, size_t size) {
    // A missing name becomes an empty string, so the text is always terminated and the strlen
    // calls below have an end to find.
    std::snprintf(text, size, "%s", item_name(item) ? item_name(item) : "");
    const bool sold = kaitori_is_marked(item);
    if (!sold) {
        std::strncat(text, "を　てにいれた！！", size - std::strlen(text) - 1);
        bag_add(item);
        return;
    }
    const int32_t price = item_sell_price(item);
    // A sold item never enters the bag; its price is added to the gold before the line is
    // finished.
    gold_add(price);
    std::strncat(text, "を　てにいれ、", size - std::strlen(text) - 1);
    sjis_cat_num(text, price, 1);
    std::strncat(text, "Ｇ　で買い取ってもらった！！", size - std::strlen(text) - 1);
}

void btl_play_hand_out(const int32_t* items, int32_t count) {
    // Chosen once for the whole batch, so one unit announces all the items. The items take effect
    // within this call, while the playback waits afterwards for the balloon to close.
    btl_play_speaker = speaker();
    btl_serifu_unit(btl_play_speaker, 0);
    for (int32_t i = 0; i < count; i++) {
        char text[512];
        btl_item_take(items[i], text, sizeof text);
        btl_serifu_text(btl_play_speaker, text);
        if (sys_para) btl_count64(sys_para, SP::OFF_ITEMS_OBTAINED_STAT);
    }
}
