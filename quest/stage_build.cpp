/*
 * Turns the chosen target into a stage ready to play: quest_stage_build resets the stage words in
 * sys_para, sets limits, level and rewards for a treasure map, a quest or a defence, sets up the
 * map, then places enemies and party. The sortie list must be complete by then, since both the
 * levels and the party are read from it. Placement shares the cell lists read from the map: taking
 * a cell overwrites it with -1, so a list doesn't hand out the same entry twice. Quest enemies are
 * also recorded as events, from which a later build repeats them.
 */
#include "quest/stage_build.hpp"

#include <cstring>
#include <iterator>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/growth/experience.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_strip.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/stage_cells.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_values.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kRunMap = 1, kRunQuest = 2;
constexpr int32_t kStageDefence = 211;
constexpr int32_t kMusicStage = 9, kMusicMaou = 7;
constexpr uint32_t kDefaultTurnLimit = 77, kDefenceTurnLimit = 99;
constexpr int32_t kGoalHundred = 2, kDefinitionHundred = 114;
constexpr int32_t kProbes = 100;
constexpr int32_t kPickFirst = 301, kPickLast = 399;

// Fixed enemy lists that replace the pick tables for these definitions.
struct FixedList {
    int32_t definition;
    // Short lists are padded with 0, which quest_enemies leaves out. A kind may be repeated to
    // take several places: definition 104 has 1046 three times and 1123 six times.
    int16_t kinds[20];
};
constexpr FixedList kFixedLists[] = {
    {14, {932}},
    {26, {802, 804, 831, 832, 834, 839, 844, 847, 849, 852, 853, 868, 877}},
    {31, {800, 803, 804, 805, 813, 808, 801, 843, 815, 802, 810}},
    {45, {876, 884, 918, 929, 930, 939, 941, 942, 947}},
    {97, {1124, 1125, 1126, 1128, 1129, 1130, 1132, 1134, 1136}},
    {98, {1039}},
    {99, {1147, 1140}},
    {100, {1101, 1102, 1077, 1069, 1104, 1107, 1112, 1079}},
    {101, {1129, 1136, 1132, 1108, 1101, 1122}},
    {102, {1111, 1124, 1125, 1117, 1121, 1127, 1128, 1136, 1132, 1134}},
    {103, {800, 821, 855, 857, 902, 910, 954, 999, 987, 1051, 1074, 1105, 1110, 1152, 1153, 1154, 1128, 916, 1048}},
    {104, {1046, 1046, 1046, 1123, 1123, 1123, 1123, 1123, 1123}},
    {105, {1113, 1114, 1115, 1116, 1118, 1119, 1120, 1122, 1126, 1127}},
    {106,
     {816, 870, 814, 897, 924, 1114, 1019, 1109, 1121, 1106, 1034, 1035, 974, 1049, 869, 931, 1085, 1066, 975, 997}},
};

// The enemies and bosses of maps whose name is the great war's (prefix 36).
constexpr int32_t kWarPrefix = 36;
constexpr int16_t kWarKinds[24] = {1156, 1157, 1158, 1160, 1161, 1162, 1163, 1164, 1165, 1173, 1171, 1166,
                                   1167, 1170, 1155, 1145, 1146, 1150, 1098, 1147, 1151, 1149, 1148, 1172};
// Bosses of war maps come from the first 13 entries of kWarKinds, so the order of that array
// matters.
constexpr int32_t kWarBossKinds = 13;

// Enemies, cell span and bosses of a treasure map by its stars.
constexpr int32_t kMapEnemies[4] = {10, 15, 20, 30}, kMapSpan[4] = {15, 20, 25, 30}, kMapBosses[4] = {1, 2, 3, 4};

// Just the first n entries are meant to be read, the rest may be uninitialised; kinds past 64 are
// dropped silently.
struct KindList {
    int32_t kind[64];
    int32_t n = 0;
    void add(int32_t k) {
        if (n < 64) kind[n++] = k;
    }
};

int64_t adventure_level() {
    return plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL);
}
// A quest's stage level: its own, raised by the adventure level on the hard difficulties.
int64_t quest_level(const uint8_t* quest) {
    // On a hard difficulty a quest of level 50 at adventure level 120 gives 170; the addition
    // clamps instead of overflowing.
    return add_clamp64(plat::rd_i64(quest, QUEST::OFF_LEVEL), diff_is_hard_any() ? adventure_level() : 0);
}
uint32_t run_kind() {
    return plat::rd_u32(sys_para, SP::OFF_RUN_KIND);
}
int32_t next_pick(int32_t r) {
    return r >= kPickLast ? kPickFirst : r + 1;
}
// Gives 0 to n - 1, and 0 for n of 0 or less, so there is no division by zero. Beyond 65,536 the
// upper values can't come up.
int32_t rnd_mod(int64_t n) {
    return n > 0 ? static_cast<int32_t>((rnd_get() & 0xFFFF) % n) : 0;
}

// A free cell of the list from index `start` on, stepping through `span` indexes (at most 100 probes); the cell
// is taken out of the list. -1 when none is found.
int32_t take_cell(STAGE_CELL_LIST& list, int32_t start, int32_t span) {
    if (span <= 0) return -1;
    int32_t index = start % span;
    for (int32_t probe = 0; probe < kProbes; probe++, index = (index + 1) % span) {
        // With span 15 and start 13 the probes visit 13, 14, 0, 1 and so on. A span may be longer
        // than the array, so the index is checked before the cell is read.
        if (index >= static_cast<int32_t>(std::size(list.cell)) || list.cell[index] < 0) continue;
        const int32_t cell = list.cell[index];
        list.cell[index] = -1;
        return cell;
    }
    return -1;
}

// Class-1 units take the class-1 cells in order while any is left; everyone else a random enemy cell.
int32_t enemy_cell(int32_t kind, int32_t span) {
    if (kind_tmpl_move(kind) == 1)
        for (int32_t& c : stage_cells_class1.cell)
            if (c >= 0) {
                const int32_t cell = c;
                c = -1;
                return cell;
            }
    // The span confines the random start to the front of the list, which keeps the enemies of a
    // small stage to its first cells.
    return take_cell(stage_cells_enemy, rnd_mod(span), span);
}

// Five kinds from the pick records p upwards (wrapping from 399 to 301, one round at most), then the extras of
// larger stages from the records after the one where the fifth was found.
KindList pick_kinds(int32_t p, int32_t n) {
    KindList list;
    int32_t r = p;
    // One step more than there are records, which leaves a full round after a start outside
    // 301..399, such as 410 for definition 110.
    for (int32_t step = 0; step <= kPickLast - kPickFirst + 1; step++) {
        for (int32_t v = 0; v < 3 && list.n < 5; v++)
            if (const int32_t k = pick20_value(r, v)) list.add(k);
        if (list.n == 5) break;
        r = next_pick(r);
    }
    if (list.n < 5) return list;
    // r is the record the fifth kind came from.
    const struct { int32_t from, record, value; } extras[3] = {{13, r + 1, 1}, {16, r + 1, 0}, {20, r + 2, 0}};
    // A stage of 15 enemies adds one extra kind, one of 16 two and one of 20 three, less those
    // whose record holds 0.
    for (const auto& e : extras)
        if (n >= e.from)
            if (const int32_t k = pick20_value(e.record, e.value)) list.add(k);
    return list;
}

// The first value 0 of the pick records from `p` upwards (one round at most).
int32_t pick_boss(int32_t p) {
    for (int32_t step = 0, r = p; step <= kPickLast - kPickFirst + 1; step++, r = next_pick(r))
        if (const int32_t k = pick20_value(r, 0)) return k;
    return 0;
}

int32_t list_kind(const KindList& list, int32_t i) {
    // The first places go through the list in order, so each kind appears if there are enough
    // enemies: 10 enemies from 6 kinds are those 6 and then 4 random ones. The list must not be
    // empty, which the callers check.
    return i < list.n ? list.kind[i] : list.kind[rnd_mod(list.n)];
}

const uint8_t* definition_of(const uint8_t* quest) {
    if (!quest || quest[QUEST::OFF_GENERATED]) return nullptr;
    return quest_para_get(plat::rd_i32(quest, QUEST::OFF_DEFINITION));
}

// The boss item of a fixed quest until it has dropped once.
int32_t boss_item(const uint8_t* quest) {
    const uint8_t* def = definition_of(quest);
    if (!def) return 0;
    const int32_t d = plat::rd_i32(quest, QUEST::OFF_DEFINITION);
    if (d < 0 || d > 1023 || sys_para[SP::OFF_QUEST_ITEM_FLAGS + d]) return 0;
    return plat::rd_i32(def, QUESTP::OFF_BOSS_ITEM);
}

void create_boss(int32_t column, int32_t row, int32_t kind, int64_t level, int32_t item) {
    const int32_t id = stage_enemy_create(column, row, kind, level, 1);
    if (uint8_t* u = chr_get_by_id(id)) plat::wr_i32(u, CHR::OFF_FIXED_DROP, item);
}

// A quest without events draws its enemies and records them as events, with cell and kind; a quest
// that has events is rebuilt from them. As long as the events are kept, another build gives the
// same enemies in the same cells, though at the level quest_level returns by then.
void quest_enemies(uint8_t* quest) {
    const int64_t level = quest_level(quest);
    quest_events_fixed(quest);
    const uint32_t events = plat::rd_u32(quest, QUEST::OFF_EVENT_COUNT);
    if (events > 0) {
        bool item_given = false;
        for (uint32_t i = 0; i < events && i < QUEST::EVENT_MAX; i++) {
            const uint8_t* e = quest + QEVENT::at(i);
            const uint32_t type = plat::rd_u32(e, QEVENT::OFF_TYPE);
            const int32_t kind = plat::rd_i32(e, QEVENT::OFF_KIND);
            const int32_t column = plat::rd_i32(e, QEVENT::OFF_COLUMN), row = plat::rd_i32(e, QEVENT::OFF_ROW);
            if (type == QEVENT::TYPE_ENEMY) stage_enemy_create(column, row, kind, level, 0);
            if (type == QEVENT::TYPE_BOSS) {
                // The item is worked out anew and not taken from the event, so it is gone once its
                // flag is set; with several bosses the first one carries it.
                create_boss(column, row, kind, level, item_given ? 0 : boss_item(quest));
                item_given = true;
            }
        }
        return;
    }

    const uint8_t* def = definition_of(quest);
    const int32_t d = plat::rd_i32(quest, QUEST::OFF_DEFINITION);
    int32_t n, span, p;
    if (def) {
        n = plat::rd_i32(def, QUESTP::OFF_ENEMY_COUNT);
        constexpr int32_t kMost = static_cast<int32_t>(QUEST::EVENT_MAX); // as many as its events can keep
        n = n < 0 ? 0 : n > kMost ? kMost : n;
        // Five cells more than enemies leave some choice: 12 enemies spread over the first 17
        // cells of the list.
        span = n + 5;
        p = d + 300;
    } else {
        n = 10;
        span = 15;
        // The level widens the choice: level 20 starts at a record from 301 to 320, level 97 and
        // above from 301 to 397.
        p = rnd_mod(level < 97 ? (level < 1 ? 1 : level) : 97) + kPickFirst;
    }
    KindList kinds = pick_kinds(p, n);
    for (const FixedList& f : kFixedLists)
        if (def && f.definition == d) {
            kinds = KindList{};
            for (int16_t k : f.kinds)
                if (k) kinds.add(k);
        }
    // list_kind can't draw from an empty list, so without kinds there are no ordinary enemies; the
    // boss below is still tried.
    if (kinds.n == 0) n = 0;

    for (int32_t i = 0; i < n; i++) {
        const int32_t kind = list_kind(kinds, i);
        const int32_t cell = enemy_cell(kind, span);
        if (cell < 0) continue;
        // Cells are numbered row by row, so the remainder by the grid width is the column and the
        // quotient the row.
        quest_event_add(quest, QEVENT::TYPE_ENEMY, cell % kGridWidth, cell / kGridWidth, kind, level, 0);
        stage_enemy_create(cell % kGridWidth, cell / kGridWidth, kind, level, 0);
    }

    int32_t boss = def ? plat::rd_i32(def, QUESTP::OFF_BOSS_KIND) : 0;
    // Without a boss of its own the quest looks for one from three records past its enemies'
    // start: definition 14 begins at 317.
    if (!boss) boss = pick_boss(p + 3);
    const int32_t cell = take_cell(stage_cells_boss, 0, stage_cells_boss.count);
    if (cell < 0) return;
    const int32_t item = boss_item(quest);
    quest_event_add(quest, QEVENT::TYPE_BOSS, cell % kGridWidth, cell / kGridWidth, boss, level, item);
    create_boss(cell % kGridWidth, cell / kGridWidth, boss, level, item);
}

// A random entry of the list not used yet; after 100 draws of used ones, any entry.
int32_t draw_unused(const int16_t* kinds, int32_t count, bool* used) {
    for (int32_t tries = 0; tries < kProbes; tries++) {
        const int32_t i = rnd_mod(count);
        if (used[i]) continue;
        used[i] = true;
        return kinds[i];
    }
    return kinds[rnd_mod(count)];
}

void map_enemies(const uint8_t* map) {
    const int32_t stars = tizu_rec_stars(map) & 3;
    // Reads the level that quest_stage_build has stored, so that must be written before this call.
    const int64_t level = plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL);
    const bool war = map[TIZU::OFF_PREFIX] == kWarPrefix;
    int32_t n = kMapEnemies[stars];
    const int32_t span = kMapSpan[stars];
    KindList kinds, bosses;
    for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
        if (const int32_t k = plat::rd_u16(map, TIZU::enemy(i))) kinds.add(k);
        if (const int32_t k = plat::rd_u16(map, TIZU::special(i))) bosses.add(k);
    }
    bool used[24] = {};
    if (war && stars < 3 && n > 23) n = 23;
    if (war || kinds.n > 0)
        for (int32_t i = 0; i < n; i++) {
            // A map with star value 3 has 30 enemies but the war list 24 kinds, so from the 25th
            // on at the latest draw_unused runs out of tries and repeats kinds.
            const int32_t kind = war ? draw_unused(kWarKinds, 24, used) : list_kind(kinds, i);
            const int32_t cell = enemy_cell(kind, span);
            if (cell >= 0) stage_enemy_create(cell % kGridWidth, cell / kGridWidth, kind, level, 0);
        }
    if (!war && bosses.n == 0) return;
    for (int32_t i = 0; i < kMapBosses[stars]; i++) {
        const int32_t kind = war ? kWarKinds[rnd_mod(kWarBossKinds)] : list_kind(bosses, i);
        const int32_t count = stage_cells_boss.count;
        // The bosses start their searches one cell apart, wrapping at the count; the test for 0
        // keeps the remainder from dividing by zero.
        const int32_t cell = count > 0 ? take_cell(stage_cells_boss, i % count, count) : -1;
        if (cell >= 0) stage_enemy_create(cell % kGridWidth, cell / kGridWidth, kind, level, 1);
    }
}

void defence_arrivals() {
    const uint32_t n = plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT);
    for (uint32_t i = 0; i < n && i < SP::DEFENCE_LIST_MAX; i++) {
        const int32_t id = plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * i);
        // Start 0 over the whole array takes the cells in list order, not from a random start as
        // for the enemies made here.
        const int32_t cell = take_cell(stage_cells_enemy, 0, static_cast<int32_t>(std::size(stage_cells_enemy.cell)));
        if (cell >= 0) {
            stage_unit_place(cell % kGridWidth, cell / kGridWidth, id);
        } else if (uint8_t* u = chr_get_by_id(id)) {
            // Left out of this defence: without its mark it is no enemy of the stage, which could otherwise never
            // be cleared; it waits by the castle on the home field for the next one.
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_PLACED);
            plat::wr_u32(u, CHR::OFF_DEFENCE_MARK, 0);
        }
    }
    // The list is used up, so the next stage doesn't place the same units again.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 0);
}

void place_member(uint8_t* u, int32_t cell) {
    plat::wr_i32(u, CHR::OFF_CELL_X, cell % kGridWidth);
    plat::wr_i32(u, CHR::OFF_CELL_Y, cell / kGridWidth);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_u32(u, CHR::OFF_MISSION_MARK, 1);
    plat::wr_u32(u, CHR::OFF_MAP_JOB_POINTS, 0);
    plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 1);
    // The recalculation has to come before the refill, which copies the final values into HP and
    // MP.
    btl_stats_recompute(u);
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
    siro_chr_leave_tamago(u);
}

void place_party(uint32_t kind) {
    // The deployment from before the stage is set aside here, since the list is rewritten below
    // with the party.
    std::memcpy(sys_para + SP::OFF_DEPLOY_SAVED, sys_para + SP::OFF_DEPLOY_LIST, 4 * SP::DEPLOY_MAX);
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_SAVED_COUNT, plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT));
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT_SAVED, plat::rd_u32(sys_para, SP::OFF_GUEST_COUNT));
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT, 0);

    int32_t starts[std::size(stage_cells_start.cell)];
    int32_t n_starts = 0;
    // Negative cells are left out, so positions in starts are consecutive and can be checked
    // against n_starts alone.
    for (int32_t i = 0; i < stage_cells_start.count; i++)
        if (stage_cells_start.cell[i] >= 0) starts[n_starts++] = stage_cells_start.cell[i];
    bool taken[std::size(stage_cells_start.cell)] = {};

    const bool sortie = kind == kRunMap || kind == kRunQuest;
    const uint32_t list = sortie ? SP::OFF_SORTIE_LIST : SP::OFF_DEFENCE_PARTY;
    uint32_t count = plat::rd_u32(sys_para, sortie ? SP::OFF_SORTIE_COUNT : SP::OFF_DEFENCE_PARTY_COUNT);
    if (count > SP::UNIT_LIST_MAX) count = SP::UNIT_LIST_MAX;
    uint32_t deployed = 0;
    for (uint32_t i = 0; i < count; i++) {
        const int32_t id = plat::rd_i32(sys_para, list + 4 * i);
        uint8_t* u = chr_get_by_id(id);
        if (!u) continue;
        // A sortie unit starts on the start cell of its formation slot; a defender on the next one. A unit whose
        // cell is missing takes the first start cell nobody has.
        int32_t k = sortie ? plat::rd_i32(u, CHR::OFF_SORTIE_POS) : static_cast<int32_t>(i);
        if (k < 0 || k >= n_starts || taken[k]) {
            k = 0;
            while (k < n_starts && taken[k]) k++;
        }
        // With more units than start cells the rest stay off the map and off the deploy list.
        if (k >= n_starts) continue;
        taken[k] = true;
        place_member(u, starts[k]);
        plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * deployed++, id);
    }
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, deployed);
    plat::wr_u32(sys_para, SP::OFF_SORTIE_COUNT_COPY, static_cast<uint32_t>(sortie_count()));
}

} // namespace

uint8_t* sortie_quest() {
    if (!sys_para || run_kind() != kRunQuest) return nullptr;
    return quest_find(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST));
}

int32_t sortie_fixed_definition() {
    const uint8_t* q = sortie_quest();
    return q && !q[QUEST::OFF_GENERATED] ? plat::rd_i32(q, QUEST::OFF_DEFINITION) : 0;
}

int32_t sortie_count() {
    if (!sys_para) return 0;
    const uint32_t n = plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT);
    return static_cast<int32_t>(n > SP::UNIT_LIST_MAX ? SP::UNIT_LIST_MAX : n);
}

uint8_t* sortie_unit(int32_t i) {
    if (i < 0 || i >= sortie_count()) return nullptr;
    return chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * i));
}

// Writes the defaults first and then the differences of a map, a quest or a defence over them. If
// the map or quest of the target isn't found, the defaults stay, the stage id is 0 and no enemies
// are made.
void quest_stage_build() {
    if (!sys_para) return;
    const int64_t adv = adventure_level();
    uint32_t kind = run_kind();
    // A run kind other than map or quest is built as a defence.
    if (kind != kRunMap && kind != kRunQuest) kind = 0;

    chr_hold_clear();
    chr_stage_units2_clear();
    plat::wr_i32(sys_para, SP::OFF_MUSIC_STAGE, kMusicStage);
    plat::wr_u64(sys_para, SP::OFF_TURN_LIMIT, kDefaultTurnLimit);
    plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, adv);
    plat::wr_i64(sys_para, SP::OFF_STAGE_WORD_304, 0);
    plat::wr_u32(sys_para, SP::OFF_STAGE_WORD_336, 0);
    plat::wr_u32(sys_para, SP::OFF_GOAL_KIND, sortie_fixed_definition() == kDefinitionHundred ? kGoalHundred : 0);
    plat::wr_u32(sys_para, SP::OFF_STAGE_ID, 0);
    plat::wr_i64(sys_para, SP::OFF_STAGE_EXP, mul_clamp64(adv, 50));
    plat::wr_i64(sys_para, SP::OFF_STAGE_GOLD, mul_clamp64(adv, 5));
    for (uint32_t i = 0; i < SP::PASS_MASK_WORDS; i++) plat::wr_u32(sys_para, SP::OFF_PASS_MASK + 4 * i, 1);
    plat::wr_i64(sys_para, SP::OFF_TURN_COUNTER, 1);
    // Set for a defence as well, which is why the trial restrictions look at the defence flag
    // besides this one.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    btl_ui_marker_release();
    plat::wr_i64(sys_para, SP::OFF_MISSION_COUNTER, 0);
    stage_cells_reset();

    int32_t stage = 0;
    uint8_t* map = nullptr;
    uint8_t* quest = nullptr;
    if (kind == kRunMap && (map = tizu_find(plat::rd_i32(sys_para, SP::OFF_RUN_MAP)))) {
        const int32_t id = plat::rd_i32(map, TIZU::OFF_ID);
        stage = plat::rd_u16(map, TIZU::OFF_STAGE);
        plat::wr_u64(sys_para, SP::OFF_TURN_LIMIT, static_cast<uint64_t>(tizu_turn_limit(id)));
        plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, add_clamp64(adv, plat::rd_i64(map, TIZU::OFF_PLUS)));
        plat::wr_i64(sys_para, SP::OFF_STAGE_EXP, tizu_exp_reward(id));
        plat::wr_i64(sys_para, SP::OFF_STAGE_GOLD, tizu_gold_reward(id));
        if (map[TIZU::OFF_FLAGS] & TIZU::F_MAOU) plat::wr_i32(sys_para, SP::OFF_MUSIC_STAGE, kMusicMaou);
        const int32_t n = sortie_count() < static_cast<int32_t>(TIZU::PARTY_MAX) ? sortie_count() : TIZU::PARTY_MAX;
        plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, n);
        // Slots behind the last member are zeroed, so nobody from an earlier party remains on the
        // map.
        for (int32_t i = 0; i < static_cast<int32_t>(TIZU::PARTY_MAX); i++)
            plat::wr_i32(map, TIZU::OFF_PARTY + 4 * i, i < n ? plat::rd_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * i) : 0);
    } else if (kind == kRunQuest && (quest = sortie_quest())) {
        const int64_t level = quest_level(quest);
        // For a quest this word holds the stage number, put there by btl_setup_target_quest.
        stage = plat::rd_i32(sys_para, SP::OFF_RUN_MAP);
        plat::wr_u64(sys_para, SP::OFF_TURN_LIMIT, plat::rd_u32(quest, QUEST::OFF_TURN_LIMIT));
        // Limit-break quests measure themselves against the first sortie unit or the adventure level.
        int64_t enemy = level;
        const uint8_t* first = sortie_unit(0);
        const int64_t unit_level = first ? plat::rd_i64(first, CHR::OFF_LEVEL) : 1000;
        switch (sortie_fixed_definition()) {
        case 110:
            enemy = 1000;
            break;
        case 111:
        case 115:
            enemy = adv > 1000 ? adv : 1000;
            break;
        case 112:
        case 113:
            enemy = adv > unit_level ? adv : unit_level;
            break;
        case 114:
            enemy = adv > unit_level ? adv : unit_level;
            // Adventure level 900 and unit level 700 first give 900, which is below 1,000, so the
            // level becomes 700; at adventure level 1,200 it stays 1,200.
            if (enemy < 1000) enemy = unit_level;
            break;
        default:
            break;
        }
        plat::wr_i64(sys_para, SP::OFF_STAGE_LEVEL, enemy);
        plat::wr_i64(sys_para, SP::OFF_STAGE_EXP, mul_clamp64(level_curve(level), 2));
        // Gold grows by 200 a level up to level 100: level 30 gives 6,000, level 100 and above
        // 20,000. Both rewards use the quest's level, not the limit-break level.
        plat::wr_i64(sys_para, SP::OFF_STAGE_GOLD, mul_clamp64(level < 100 ? level : 100, 200));
    } else if (kind == 0) {
        stage = kStageDefence;
        plat::wr_u64(sys_para, SP::OFF_TURN_LIMIT, kDefenceTurnLimit);
        plat::wr_i64(sys_para, SP::OFF_STAGE_EXP, 0);
        plat::wr_i64(sys_para, SP::OFF_STAGE_GOLD, 0);
    }
    plat::wr_i32(sys_para, SP::OFF_STAGE_ID, stage);

    // The order matters: the cells are read after the map is set up, and the enemies and the party
    // are then placed on the cells just read.
    map_setup(stage);
    stage_cells_read(stage);
    if (quest) quest_enemies(quest);
    if (map) map_enemies(map);
    if (kind == 0) defence_arrivals();
    place_party(kind);
}
