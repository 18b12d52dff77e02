// The start of an action's playback and the payment of its costs: the actors' start effects and sound, the
// costs taken from current HP, MP, courage and gold, and the bonus skills that end the playback with a notice.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_play_steps.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Runs two playback steps over the actors of btl_log_real. btl_play_start comes first: it counts
// each skill's use, starts the effects and plays at most one sound, then asks for a wait only if
// an effect began. btl_play_pay follows: it takes item, gold, courage, HP and MP from the records
// and leaves any bonus skill it meets in btl_play_bonus_skill. bonus() reads that value to choose
// the next state, which is the commit unless a bonus skill diverts the playback.
constexpr int32_t kBonusNotice = 134, kBonusSureDrop = 449, kBonusExpGold = 457, kBonusExp = 496, kBonusReinforce = 507;
constexpr int32_t kSkillGold = 513, kSkillSacrifice = 83;
constexpr int32_t kGoldTaken = 1000;
// Has to equal the constant of the same name in btl_play_defeats.cpp, which compares the mark
// written here with it.
constexpr int16_t kForcedFall = 10;
// Start effects: a spell, a special move or a paid cost; a counter, second counter and follow-up by sub-mode.
constexpr int32_t kEffSpell = 38, kEffSkill = 37, kEffCounter = 28, kEffSecond = 9, kEffFollow = 29;
constexpr int32_t kSeSpell = 34, kSeSkill = 37, kSePlain = 92, kSePlainEnemy = 93, kSeResponder = 62;
constexpr int32_t kSeDark = 59, kSeHoly = 49, kSeBonus = 37;

// The count is also held to BTL_LOG_IDS, so a larger one cannot read past the id array; an id that
// finds no unit is skipped.
template <typename F> void each_actor(F f) {
    const BTL_LOG& log = btl_log_real;
    for (int32_t i = 0; i < log.actor_count && i < BTL_LOG_IDS; i++)
        if (uint8_t* u = chr_get_by_id(log.actors[i])) f(u);
}

// Courage is left out: a cost in courage alone shows no cost effect, though pay_costs still takes
// it.
bool cost_pending(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_COST_HP) != 0 || plat::rd_i64(u, CHR::OFF_COST_MP) != 0;
}

// Later rules override earlier ones. A spell of element 26 starts at 34 and ends at 59; if its
// power kind is 154 it ends at 49; the four base actions in the loop win over everything.
int32_t start_sound(int32_t skill, bool effect_shown, bool enemy) {
    int32_t sound;
    if (skl_is_spell(skill))
        sound = kSeSpell;
    else if (effect_shown)
        sound = kSeSkill;
    else
        sound = enemy ? kSePlainEnemy : kSePlain;
    const int32_t element = skl_stat_index(skill), power = skl_power_kind(skill);
    if (element == 26 || element == 27 || power == 26 || power == 27) sound = kSeDark;
    if (element == 154 || power == 154) sound = kSeHoly;
    for (int32_t s : {422, 427, 481, 482})
        if (btl_base_action(skill) == s) sound = kSeSkill;
    return sound;
}

// A cost leaves current HP or MP, not below 0; a working value above what is left loses it too.
void pay(uint8_t* u, uint32_t current_off, uint32_t work_off, int64_t cost) {
    // With current 100, working 100 and cost 30, both become 70. With current 100, working 60 and
    // cost 30, current becomes 70 and working stays 60, since it already fits below. With cost 50,
    // current becomes 50 and working, now above it, drops to 10.
    const int64_t current = std::max<int64_t>(sub_clamp64(plat::rd_i64(u, current_off), cost), 0);
    plat::wr_i64(u, current_off, current);
    const int64_t work = plat::rd_i64(u, work_off);
    if (work > current) plat::wr_i64(u, work_off, current == 0 ? 0 : std::max<int64_t>(sub_clamp64(work, cost), 0));
}

void pay_costs(uint8_t* u, int32_t skill) {
    const int64_t hp = plat::rd_i64(u, CHR::OFF_COST_HP), mp = plat::rd_i64(u, CHR::OFF_COST_MP);
    const uint32_t courage = plat::rd_u32(u, CHR::OFF_COST_COURAGE);
    // With all three costs at zero nothing below runs, so skill 513 takes no gold and skill 83
    // sets no fall mark.
    if (hp == 0 && mp == 0 && courage == 0) return;
    if (skill == kSkillGold) gold_sub(kGoldTaken);
    if (skill == kSkillSacrifice) plat::wr_u16(u, CHR::OFF_KO_MARK, static_cast<uint16_t>(kForcedFall));
    if (sys_para) {
        const uint32_t held = plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS);
        // The values are unsigned, so they are compared before subtracting: 5 held against a cost
        // of 8 leaves 0 instead of wrapping. Paying actors draw on this one shared pool in turn.
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, held > courage ? held - courage : 0);
    }
    pay(u, CHR::OFF_HP, CHR::OFF_HP_WORK, hp);
    pay(u, CHR::OFF_MP, CHR::OFF_MP_WORK, mp);
}

// The panel stays open after this returns; the kPlayBonusNotice state closes it on the confirm
// key.
void notice(std::initializer_list<const char*> lines) {
    info_reset();
    info_set_title("");
    for (const char* line : lines) info_add_line(line);
    info_show();
}

// The bonus fields of the world record are kept per mission flag.
uint32_t bonus_field(uint32_t off) {
    // Two 16-bit values lie side by side: the one at the offset itself serves outside a mission,
    // the one 2 bytes on serves during one.
    return off + 2 * (btl_mission_running() ? 1 : 0);
}

void set_bonus(uint32_t off, uint16_t value) {
    if (sys_para) plat::wr_u16(sys_para, bonus_field(off), value);
}

// A bonus percentage of 110 up in steps of 10, kept in the world record and written into its line in full-width
// digits.
const char* bonus_percent(uint32_t field, int32_t span, const char* before, const char* after) {
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static char line[256];
    // A span of 20 gives 110 to 300, a span of 10 gives 110 to 200.
    const int32_t pct = (rnd_get() % span + 11) * 10;
    set_bonus(field, static_cast<uint16_t>(pct));
    std::snprintf(line, sizeof line, "%s", before);
    sjis_cat_num(line, pct, 1);
    // The limit counts appended bytes without the terminator, hence the extra 1.
    std::strncat(line, after, sizeof line - std::strlen(line) - 1);
    return line;
}

// A notice state leads straight to kPlayEnd, so an action with a notice bonus never reaches the
// commit. kBonusNotice returns early and so skips the bonus sound; kBonusReinforce hands over to
// the appearance states.
int32_t bonus() {
    switch (btl_play_bonus_skill) {
    case kBonusNotice:
        notice({"なんかする！！"});
        return kPlayBonusNotice;
    case kBonusSureDrop:
        set_bonus(SP::OFF_SURE_DROP, 1);
        notice({"次に敵を倒した時のアイテムドロップが１００％になった！！"});
        break;
    case kBonusExpGold:
        notice({bonus_percent(SP::OFF_EXP_GOLD_PCT, 20, "このターンの間、敵から貰える経験値とゴールドが", "％になり、"),
                "アイテムがドロップしやすくなった！！"});
        break;
    case kBonusExp:
        notice({bonus_percent(SP::OFF_EXP_PCT, 10, "このターンの間、敵から貰える経験値が", "％になった！！")});
        break;
    case kBonusReinforce:
        return kPlayAppear;
    default:
        return kPlayCommit;
    }
    btl_play_sound(kSeBonus);
    return kPlayBonusNotice;
}

} // namespace

void btl_play_sound(int32_t id) {
    // A negative id means silence, which lets callers pass -1 without a check.
    if (id >= 0) se_play(static_cast<SE_ID>(id));
}

int32_t btl_play_start() {
    const uint32_t sub = btl_log_real.sub_mode;
    bool started = false;
    // Each actor overwrites this, so with several actors the last one decides the single sound.
    int32_t sound = -1;
    each_actor([&](uint8_t* u) {
        const int32_t id = btl_unit::id(u), skill = chr_active_skill(u);
        chr_skill_use_count(u, skill);
        const bool cost = cost_pending(u);
        if (cost) btl_eff_kind26(id);
        started = started || cost;
        if (sub == BTL_SUB_OWN) {
            // A plain action without an HP or MP cost shows no start effect, and start_sound then
            // picks the plain sound of the actor's side.
            const bool shown = skl_is_spell(skill) || cost || btl_is_special_move(skill);
            if (shown) btl_eff_start(skl_is_spell(skill) ? kEffSpell : kEffSkill, id);
            started = started || shown;
            sound = start_sound(skill, shown, btl_unit_is_enemy(u));
        } else {
            btl_eff_start(sub == BTL_SUB_COUNTERS          ? kEffCounter
                          : sub == BTL_SUB_SECOND_COUNTERS ? kEffSecond
                                                           : kEffFollow,
                          id);
            started = true;
            sound = kSeResponder;
        }
        // Comes after both branches so that a skill that needs an item stays silent in any
        // sub-mode.
        if (skl_needs_item(skill)) sound = -1;
    });
    btl_play_sound(sound);
    // With no effect begun there is nothing to wait for, so payment comes next at once.
    return started ? kPlayStartWait : kPlayPay;
}

int32_t btl_play_pay() {
    // Cleared first, or a bonus skill from an earlier action would divert this one as well.
    btl_play_bonus_skill = 0;
    each_actor([](uint8_t* u) {
        // The used-charge flag is cleared in any case, but the tension status goes only while the
        // action state is kActPlayback.
        if (btl_unit::act_flag(u, btl_unit::kChargeUsed)) {
            btl_unit::set_act_flag(u, btl_unit::kChargeUsed, false);
            if (btl_act_state == kActPlayback) btl_status_remove(u, kStatusTension);
        }
        int32_t skill = chr_active_skill(u);
        // From here on a special move counts as its base action, so the bonus, item and cost
        // checks below compare base ids. Only other skills tick status 159.
        if (btl_is_special_move(skill))
            skill = btl_base_action(skill);
        else
            btl_status_tick_159(u);
        // If several actors bring bonus skills, the last one met is kept.
        for (int32_t b : {kBonusNotice, kBonusSureDrop, kBonusExpGold, kBonusExp, kBonusReinforce})
            if (skill == b) btl_play_bonus_skill = skill;
        const int32_t item = skl_needs_item(skill) ? skl_item_of(skill) : -1;
        // The id is range-checked before it becomes an offset into the stack counts; a count of 0
        // stays 0 rather than wrapping.
        if (sys_para && item >= 0 && item < static_cast<int32_t>(SP::ITEM_IDS)) {
            const uint32_t off = SP::OFF_STACK_COUNTS + 4 * static_cast<uint32_t>(item);
            const uint32_t held = plat::rd_u32(sys_para, off);
            if (held > 0) plat::wr_u32(sys_para, off, held - 1);
        }
        pay_costs(u, skill);
    });
    return bonus();
}
