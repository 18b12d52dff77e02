// CHR_PARA: one unit record (23,936 bytes) of the save block. u64 values are signed 64-bit.
#pragma once
#include <cstdint>

#include "data/save_layout.hpp"

namespace CHR {
constexpr uint32_t SIZE = SAVE::CHR_PARA_SIZE;
constexpr uint32_t STAT_COUNT = 32;

constexpr uint32_t OFF_IN_USE = 8;
constexpr uint32_t OFF_NAME = 16;
constexpr uint32_t NAME_LEN = 64;
constexpr uint32_t OFF_UNIT_ID = 80;
constexpr uint32_t OFF_BASE_KIND = 92;
constexpr uint32_t OFF_KIND = 96;
constexpr uint32_t OFF_SERIAL = 100;
constexpr uint32_t OFF_ROLE = 104; // also the side in battle
constexpr uint32_t OFF_STATE = 108;
constexpr uint32_t OFF_LEVEL = 112;
constexpr uint32_t OFF_PENDING_LEVELS = 120;
constexpr uint32_t OFF_CREATION_LEVEL = 128;
constexpr uint32_t OFF_GROWTH = 392;         // u64 x 32
constexpr uint32_t OFF_PCT_ADD = 648;        // u64 x 32
constexpr uint32_t OFF_PERMANENT = 904;      // u64 x 32
constexpr uint32_t OFF_BASE = 1160;          // u64 x 32
constexpr uint32_t OFF_FLAT_ADD = 1416;      // u64 x 32
constexpr uint32_t OFF_BASE_PCT = 1672;      // u64 x 32
constexpr uint32_t OFF_FINAL = 1928;         // u64 x 32; +1,928 max HP, +1,936 max MP
constexpr uint32_t OFF_REST_BASE = 2064;     // the final revival value; its low 20 bits are the rest base
constexpr uint32_t OFF_EXP_RATE_BASE = 2072; // the final value of stat 18
constexpr uint32_t OFF_BATTLE = 2184;        // u64 x 32, written by the battle values
constexpr uint32_t OFF_HP = 2440;
constexpr uint32_t OFF_MP = 2448;
constexpr uint32_t OFF_HP_WORK = 2456;
constexpr uint32_t OFF_MP_WORK = 2464;
constexpr uint32_t OFF_COST_MP = 2472;      // u64, the pending costs of the action being executed
constexpr uint32_t OFF_COST_HP = 2480;      // u64
constexpr uint32_t OFF_COST_COURAGE = 2488; // u32
constexpr uint32_t OFF_ACT_FLAGS = 2492;    // u8 x 4: charge used, sleep broken, confusion broken, guard 166 used
constexpr uint32_t OFF_LAST_AMOUNTS = 2496; // u64 x 4: last HP damage, MP damage, HP recovery, MP recovery
constexpr uint32_t OFF_SIM_HP = 2528;       // u64 x 3: after the least, greatest and critical amount
constexpr uint32_t OFF_SIM_MP = 2552;       // u64 x 3
constexpr uint32_t OFF_SAVED_HP_MP = 2600;
constexpr uint32_t OFF_EXP = 2616;
constexpr uint32_t OFF_REST_NEEDED = 2624;
constexpr uint32_t OFF_REST_PASSED = 2632;
constexpr uint32_t OFF_BEST_DAMAGE = 2648;
constexpr uint32_t OFF_TURN_REACTIONS = 2656;  // u64 reactions this turn
constexpr uint32_t OFF_TURN_COUNT = 2664;      // u64 turns on the current map
constexpr uint32_t OFF_REACTIONS_BEST = 2672;  // u64 the most re-actions in one turn
constexpr uint32_t OFF_BATTLE_COUNT = 2680;    // u64 battles the unit has had its battle flag in
constexpr uint32_t OFF_TURN_COUNT_BEST = 2688; // u64 the most turns on one map
// u64 tallies by kind of map (treasure map, demon-king map): battles, dispatches, explorations, wins and
// expeditions won
constexpr uint32_t OFF_TIZU_BATTLES = 2704;
constexpr uint32_t OFF_TIZU_HAKEN = 2712;
constexpr uint32_t OFF_TIZU_TANSAKU = 2720;
constexpr uint32_t OFF_MAOU_BATTLES = 2728;
constexpr uint32_t OFF_MAOU_HAKEN = 2736;
constexpr uint32_t OFF_MAOU_TANSAKU = 2744;
constexpr uint32_t OFF_QUEST_WINS = 2752; // u64 quest sorties won
constexpr uint32_t OFF_TIZU_WINS = 2760;
constexpr uint32_t OFF_TIZU_HAKEN_WINS = 2768;
constexpr uint32_t OFF_TANSAKU_WINS = 2776;
constexpr uint32_t OFF_MAOU_WINS = 2784;
constexpr uint32_t OFF_MAOU_HAKEN_WINS = 2792;
// u64 knock-out counters by cause (the play statistics add to them)
constexpr uint32_t OFF_KO_COUNT_A = 2976;
constexpr uint32_t OFF_KO_COUNT_STAGE = 2984;
constexpr uint32_t OFF_KO_COUNT_STAGE_B = 2992;
constexpr uint32_t OFF_KO_COUNT_TURN = 3000;
constexpr uint32_t OFF_KO_COUNT_TRAMPLED = 3008;
constexpr uint32_t OFF_STEALS = 3016;           // u64
constexpr uint32_t OFF_ENEMIES_DEFEATED = 2936; // u64
constexpr uint32_t OFF_CLASS_DEFEATS = 2808;    // u64 x 16, enemies defeated by their kind's class
constexpr uint32_t CLASS_DEFEATS = 16;
constexpr uint32_t OFF_MARKED_DEFEATS = 2944;  // u64, defeated enemies that bore the boss mark
constexpr uint32_t OFF_SPECIAL_DEFEATS = 2952; // u64, defeated enemies of the six special kinds
constexpr uint32_t OFF_LIFETIME_GOLD = 3024;
constexpr uint32_t OFF_LIFETIME_EXP = 3032;
constexpr uint32_t OFF_DROP_COUNTER = 3040; // u64 items enemies the unit defeated dropped
constexpr uint32_t OFF_EGGS_WARMED = 3064;  // u64 eggs the unit has warmed
constexpr uint32_t OFF_SPECIAL_USES = 3096;
constexpr uint32_t OFF_TMPL_VALUE1 = 3104;
constexpr uint32_t OFF_COST_MAX_LIMIT = 3112;
constexpr uint32_t OFF_COST_BONUS = 3120;
constexpr uint32_t OFF_COST_LIMIT = 3128;
constexpr uint32_t OFF_COST_USED = 3136;
constexpr uint32_t OFF_GENERATION = 3144;
constexpr uint32_t OFF_BOMB_COUNTDOWN = 3152; // u64: a countdown unit goes off once the turns counted reach it
constexpr uint32_t OFF_COUNTDOWN_END = 3160;  // u64: the turn a retreat marker is due
constexpr uint32_t OFF_LEAVE_LEVEL = 3168;    // u64: the adventure level + 1 when the unit last left the map
constexpr uint32_t OFF_STAGE_EXP = 3176;
constexpr uint32_t OFF_STAGE_GOLD = 3184;
constexpr uint32_t OFF_COUNTDOWN_TURNS = 3192; // u64: turns counted towards the countdown's end
constexpr uint32_t OFF_PENDING_EXP = 3200;
constexpr uint32_t OFF_PENDING_GOLD = 3208;
constexpr uint32_t OFF_LAST_LEVEL = 3232;
constexpr uint32_t OFF_SHOWN_HP = 3240; // i64: what the status panels show while a gauge runs
constexpr uint32_t OFF_SHOWN_MP = 3248;
constexpr uint32_t OFF_ANCESTRY = 3344; // 39 x 36 B
constexpr uint32_t OFF_ACC_BASE = 4748;
constexpr uint32_t OFF_ACC_ITEMS = 4752;
constexpr uint32_t OFF_ACC_ADDED = 4756;
constexpr uint32_t OFF_ACC_USABLE = 4760;
// 12 bytes cleared when a unit leaves on an expedition or comes home; they hold the turns and advances counted
// since.
constexpr uint32_t OFF_TRIP_WORDS = 4764;
constexpr uint32_t TRIP_WORDS_LEN = 12;
constexpr uint32_t OFF_EGG_TURNS = 4768;     // u32 turns passed (an egg's warming); one of the trip words
constexpr uint32_t OFF_TRIP_ADVANCES = 4772; // u32 advances of the home field; one of the trip words
constexpr uint32_t OFF_DOUBLE_REWARD = 4776;
constexpr uint32_t OFF_HIRED = 4784;
constexpr uint32_t OFF_CELL_X = 4788;
constexpr uint32_t OFF_CELL_Y = 4792;
constexpr uint32_t OFF_SAVED_X = 4796; // the cell a unit hold puts the unit back on
constexpr uint32_t OFF_SAVED_Y = 4800;
constexpr uint32_t OFF_BATTLE_MARK = 4804; // the away flag: set when the unit falls
constexpr uint32_t OFF_SEL_CLASS = 4808;   // the action class of the current action
constexpr uint32_t OFF_SEL_SKILL = 4812;
constexpr uint32_t OFF_SEL_ENTRY = 4816;
constexpr uint32_t OFF_NEW_MARK = 5185;
constexpr uint32_t OFF_AI_HOLD = 5187; // u8, the enemy AI keeps the unit at the home edge
constexpr uint32_t OFF_WAIT_COUNT = 5188;
constexpr uint32_t OFF_WORD_5192 = 5192;  // withdrawn: a unit leaving the map keeps no knock-out mark
constexpr uint32_t OFF_NO_TALLY = 5196;   // trampled: a unit leaving the map counts as fled
constexpr uint32_t OFF_SPAWN_MARK = 5200; // 7: a reinforcement of a masked stage with the double reward
constexpr uint32_t OFF_FIXED_FLAG = 5204; // the unit never moves
// Boss mark: 1-3 a special encounter's group, 4 the chapter boss, 5 a map or defence boss, 6 a quest boss. The
// battle rules' encounter mark.
constexpr uint32_t OFF_STAGE_MARKER = 5208;
constexpr uint32_t OFF_AI_TARGET = 5216; // i32, the unit the enemy AI remembers as its target (-1 none)
constexpr uint32_t OFF_LIFT_MARK = 5224;
// What a defeated monster adds to its kind's recruit points, and per mille added to its chance to join.
constexpr uint32_t OFF_RECRUIT_BONUS = 5384;
constexpr uint32_t OFF_RECRUIT_PERMILLE = 5388;
constexpr uint32_t OFF_AGAIN_WORDS = 5400; // u16 x 2
constexpr uint32_t OFF_EXTRA_TURNS = 5406; // u16, also the form value of kind 1206
constexpr uint32_t OFF_ATTR_PCT_A = 5408;  // u16 x 256, cleared with the attribute table
constexpr uint32_t OFF_ATTR_PCT_B = 5920;  // u16 x 256
constexpr uint32_t OFF_ATTR_TABLE = 6432;  // 174 B in a field of 256
constexpr uint32_t OFF_ATTR_EXTRA = 6688;  // u8 x 256
constexpr uint32_t ATTR_TABLE_SIZE = 174;
constexpr uint32_t OFF_STATUS_COUNT = 6944;
constexpr uint32_t OFF_STATUS = 6948; // 128 entries
constexpr uint32_t STATUS_MAX = 128;
constexpr uint32_t OFF_SKILLSET_CUR = 7972;
constexpr uint32_t OFF_EQUIPSET_CUR = 7976;
constexpr uint32_t OFF_SKILLSETS = 7980; // 8 sets x 8 u32
constexpr uint32_t SKILLSET_COUNT = 8;
constexpr uint32_t SKILLSET_ENTRIES = 8;
constexpr uint32_t SKILLSET_SLOTS = 5;   // entries 0-4 are the usable skills
constexpr uint32_t OFF_EQUIPSETS = 8236; // 4 sets x 32 u32 handles
constexpr uint32_t EQUIPSET_COUNT = 4;
constexpr uint32_t EQUIP_SLOTS = 32;
constexpr uint32_t OFF_SPECIAL_SKILLS = 8748; // 16 u32
constexpr uint32_t SPECIAL_SKILLS = 16;
constexpr uint32_t OFF_EFFECTS = 8812;            // ..+9,334, written by the recalculation
constexpr uint32_t OFF_EQUIP_COUNTERS = 8812;     // u16 x 3 from the items' three flag bytes
constexpr uint32_t OFF_EQUIP_EVASION = 8812;      // i16, the first of them: the evasion of the equipment
constexpr uint32_t OFF_REFLECT_RATE = 8816;       // i16, the third of them: the chance to turn a spell back
constexpr uint32_t OFF_ABILITY_B_COUNT = 8818;    // u16
constexpr uint32_t OFF_ABILITY_A_COUNT = 8820;    // u16
constexpr uint32_t OFF_RESIST_PCT = 8822;         // u16 x 64, percentages by resistance index
constexpr uint32_t OFF_EQUIP_EFFECT_COUNT = 8832; // u16, a counter of the recalculation's effect tables
constexpr uint32_t OFF_RESIST_FLAT = 8950;        // u16 x 64
constexpr uint32_t RESIST_ENTRIES = 64;
constexpr uint32_t OFF_ABILITY_A = 9078; // u16 x 32
constexpr uint32_t OFF_ABILITY_B = 9142; // u16 x 32
constexpr uint32_t ABILITY_LIST_MAX = 32;
constexpr uint32_t OFF_ATTR_COUNTERS = 9206; // u16 x 64, by the items' attribute byte
constexpr uint32_t ATTR_COUNTERS = 64;
constexpr uint32_t OFF_ZERO_9592 = 9592;
constexpr uint32_t OFF_KIND_BYTE29 = 9596;
constexpr uint32_t OFF_KIND_BYTE30 = 9597;
constexpr uint32_t OFF_GROUP = 9600;
constexpr uint32_t OFF_STAGE_UNIT = 9604;
constexpr uint32_t OFF_STAGE_KIND = 9608;
constexpr uint32_t OFF_JOB = 9612;
constexpr uint32_t OFF_JOB_COUNT = 9616;
constexpr uint32_t OFF_JOB_POINTS = 9620;
constexpr uint32_t OFF_JOB_NEEDED = 9624;
constexpr uint32_t OFF_SKILL_FLAGS = 9628; // per skill id: u16 use count, u16 flags
constexpr uint32_t SKILL_FLAG_IDS = 2400;
constexpr uint32_t OFF_JOB_ENTRIES = 19228;
constexpr uint32_t OFF_MISSION_MARK = 23392;
constexpr uint32_t OFF_DEFENCE_MARK = 23396;
constexpr uint32_t OFF_PLACE_ID = 23400;
constexpr uint32_t OFF_ROOM_TYPE = 23404;
constexpr uint32_t OFF_LAST_ATTACKER = 23416;
// Egg warming: the hatch requirement (1-600), the id of the egg warmed (an egg's own id) and the clock stamp of
// the start (u64).
constexpr uint32_t OFF_HATCH_NEED = 23420;
constexpr uint32_t OFF_WARM_EGG = 23424;
constexpr uint32_t OFF_WARM_STAMP = 23432;
constexpr uint32_t OFF_FIXED_DROP = 23528;
constexpr uint32_t OFF_EGG_MARK = 23532;
constexpr uint32_t OFF_INHERITED = 23536; // u32 x 16, skills an egg took over from its warmers
constexpr uint32_t INHERITED_SKILLS = 16;
constexpr uint32_t OFF_DRAW_OFS_X = 23600; // i32, added to the unit's drawing position (the boss arrival)
constexpr uint32_t OFF_DRAW_OFS_Y = 23604;
constexpr uint32_t OFF_PIXEL_X = 23608; // i32 screen offsets of a large unit's picture
constexpr uint32_t OFF_PIXEL_Y = 23612;
constexpr uint32_t OFF_BATTLE_FLAG = 23616; // u16, then the knocked-out mark
constexpr uint32_t OFF_KO_MARK = 23618;
constexpr uint32_t OFF_CALL_RATE = 23621;    // i8
constexpr uint32_t OFF_EFFECT_CLASS = 23622; // u8, the class of the last action on the unit
constexpr uint32_t OFF_GAUGE_MARK = 23623;   // u8, a gauge effect runs on the unit
constexpr uint32_t OFF_SIM_MARK = 23625;     // u8, a simulated action gave the unit a chance-based effect
constexpr uint32_t OFF_GEAR_GIVEN = 23626;
constexpr uint32_t OFF_SORTIE_MEMBER = 23627;
constexpr uint32_t OFF_REACTION = 23628;
constexpr uint32_t OFF_REFLECTED_MARK = 23636;
constexpr uint32_t OFF_LAST_SKILL_ON = 23640;
constexpr uint32_t OFF_SKILL_OVERRIDE = 23644;
constexpr uint32_t OFF_SIM_CHANCE = 23648;  // u32, that effect's chance
constexpr uint32_t OFF_LEARN_BONUS = 23660; // i32 learn-by-watching chance bonus
constexpr uint32_t OFF_ROBBED = 23660;      // dword 5915: a steal has taken the unit's item (the same word)
constexpr uint32_t OFF_LEARN_MARK = 23664;
constexpr uint32_t OFF_MASTERY = 23668;
constexpr uint32_t OFF_MASTERY_SPECIAL = 23670;
constexpr uint32_t OFF_BORROWED = 23672;
constexpr uint32_t OFF_BORROWED_KIND = 23676;
constexpr uint32_t OFF_OWN_SET_SAVED = 23680;      // the own set's index
constexpr uint32_t OFF_OWN_ENTRIES_SAVED = 23684;  // its 8 entries
constexpr uint32_t OFF_OWN_SPECIALS_SAVED = 23716; // the 16 special-list entries
constexpr uint32_t OFF_AUTO_MARKS = 23780;         // u8 x 5 (8 bytes cleared together): skill-set slots used in turn
constexpr uint32_t AUTO_MARKS_LEN = 8;
constexpr uint32_t OFF_STAGE_SCALED = 23788;
constexpr uint32_t OFF_NO_REVIVAL = 23792; // u32 per-battle value
constexpr uint32_t OFF_CHARGE_HIT_MARK = 23796;
constexpr uint32_t OFF_SORTIE_POS = 23800;        // the formation slot a sortie unit starts from
constexpr uint32_t OFF_REPAIR_MARKS = 23804;      // 4 bytes, each set once the repair at game entry has run
constexpr uint32_t OFF_SKILLS_RELEARNED = 23804;  // repair mark 0: the skills of all levels learned again
constexpr uint32_t OFF_SKILLS_TO_500 = 23805;     // repair mark 1: the skills up to level 500 learned
constexpr uint32_t OFF_EXP_RATE_OVERRIDE = 23806; // repair mark 2: the experience rate is the template's
constexpr uint32_t OFF_GROWTH_REPAIR = 23807;     // repair mark 3
constexpr uint32_t OFF_MAP_JOB_POINTS = 23808;    // job points earned on the map
constexpr uint32_t OFF_MAP_JOB_SAVED = 23812;     // their copy kept by the unit hold
constexpr uint32_t OFF_ACTED = 23816;             // u8 acted in battle, u8 moved this turn
constexpr uint32_t OFF_MOVED = 23817;
constexpr uint32_t OFF_FACE_OFFSET = 23818; // u8 per-battle value: u8 flag, u8 kind
// u8: 1 knocked out on leaving, bit 1 with a knock-out mark; the same byte is the face offset's kind
constexpr uint32_t OFF_KO_BITS = 23819;
constexpr uint32_t OFF_LIMIT_BREAK_MARKS = 23820;
constexpr uint32_t OFF_MADE_FLAGGED = 23825;  // also the mark of units that spare their states where they hold
constexpr uint32_t OFF_CHOICE_MARK = 23826;   // u8, the battle scene chose the unit's skill itself
constexpr uint32_t OFF_COST_MAX_MARK = 23827; // the unit's cost limit is at its maximum
constexpr uint32_t OFF_SLOT_INDEX = 23912;    // i32, the last field

// Roles and the unit id that means no unit.
constexpr uint32_t ROLE_PLAYER = 1;
constexpr uint32_t ROLE_STAGE = 2;
constexpr int32_t ID_NONE = -100;

// The unit's state word (OFF_STATE) in the states the field, the battle and the castle move it through.
constexpr uint32_t STATE_READY = 0;
constexpr uint32_t STATE_PLACED = 2;  // on a cell, just placed
constexpr uint32_t STATE_RESTING = 3; // after a knock-out
constexpr uint32_t STATE_STANDING = 4;
constexpr uint32_t STATE_HIDDEN = 5; // hidden: fallen, or walking off the field
constexpr uint32_t STATE_ACTED = 6;
constexpr uint32_t STATE_RETREATED = 7;
constexpr uint32_t STATE_WALKING = 9;
constexpr uint32_t STATE_DISPATCHED = 10; // away on a dispatch of a map
constexpr uint32_t STATE_EXPLORING = 11;  // away on an exploration of a map
constexpr uint32_t STATE_WARMING = 12;    // an egg being warmed, or a unit warming one
constexpr uint32_t STATE_TRAINING = 17;   // learning a new job's basics
constexpr uint32_t STATE_LAID = 18;       // an egg just laid
constexpr uint32_t STATE_OFFERED = 20;    // offered for hire, not yet hired
// The states shown for a ready unit in the training room and the rest room (chr_disp_state); never stored.
constexpr uint32_t STATE_SHOWN_TRAINING = 15;
constexpr uint32_t STATE_SHOWN_RESTING = 16;

// Per-skill flag bits (the high u16 of each per-skill word).
constexpr uint16_t SKF_USABLE = 1;
constexpr uint16_t SKF_LEARNED = 2;
constexpr uint16_t SKF_SPECIAL_LEARNED = 4;
constexpr uint16_t SKF_NEW = 16;
constexpr uint16_t SKF_INHERITED = 32;

// Equipment slot numbers.
constexpr uint32_t SLOT_WEAPON = 0;
constexpr uint32_t SLOT_ACCESSORY_FIRST = 4;
constexpr uint32_t SLOT_FIRST_FREE_ACCESSORY = 25;
constexpr uint32_t SLOT_EXTRA = 26;
constexpr uint32_t SLOT_NONE = 20;

constexpr uint32_t skillset_entry(uint32_t set, uint32_t entry) {
    return OFF_SKILLSETS + set * SKILLSET_ENTRIES * 4 + entry * 4;
}
constexpr uint32_t equip_slot(uint32_t set, uint32_t slot) {
    return OFF_EQUIPSETS + set * EQUIP_SLOTS * 4 + slot * 4;
}

static_assert(OFF_SKILLSETS + SKILLSET_COUNT * SKILLSET_ENTRIES * 4 == OFF_EQUIPSETS);
static_assert(OFF_SPECIAL_SKILLS + SPECIAL_SKILLS * 4 == OFF_EFFECTS);
static_assert(OFF_RESIST_PCT + RESIST_ENTRIES * 2 == OFF_RESIST_FLAT);
static_assert(OFF_RESIST_FLAT + RESIST_ENTRIES * 2 == OFF_ABILITY_A);
static_assert(OFF_ABILITY_A + ABILITY_LIST_MAX * 2 == OFF_ABILITY_B);
static_assert(OFF_ABILITY_B + ABILITY_LIST_MAX * 2 == OFF_ATTR_COUNTERS);
static_assert(OFF_OWN_ENTRIES_SAVED + SKILLSET_ENTRIES * 4 == OFF_OWN_SPECIALS_SAVED);
static_assert(OFF_OWN_SPECIALS_SAVED + SPECIAL_SKILLS * 4 <= OFF_STAGE_SCALED);
static_assert(OFF_EQUIPSETS + EQUIPSET_COUNT * EQUIP_SLOTS * 4 == OFF_SPECIAL_SKILLS);
static_assert(OFF_SKILL_FLAGS + SKILL_FLAG_IDS * 4 == OFF_JOB_ENTRIES);
static_assert(OFF_CLASS_DEFEATS + CLASS_DEFEATS * 8 == OFF_ENEMIES_DEFEATED);
static_assert(OFF_EGG_TURNS > OFF_TRIP_WORDS && OFF_EGG_TURNS + 4 <= OFF_TRIP_WORDS + TRIP_WORDS_LEN);
static_assert(OFF_TRIP_ADVANCES + 4 == OFF_TRIP_WORDS + TRIP_WORDS_LEN);
static_assert(OFF_FINAL == OFF_BASE_PCT + STAT_COUNT * 8);
static_assert(OFF_SLOT_INDEX + 4 <= SIZE);
static_assert(OFF_ATTR_PCT_A + 512 == OFF_ATTR_PCT_B && OFF_ATTR_PCT_B + 512 == OFF_ATTR_TABLE);
static_assert(OFF_ATTR_TABLE + 256 == OFF_ATTR_EXTRA && OFF_ATTR_EXTRA + 256 == OFF_STATUS_COUNT);
static_assert(OFF_INHERITED + 4 * INHERITED_SKILLS <= OFF_KO_MARK);
static_assert(OFF_REST_BASE == OFF_FINAL + 8 * 17 && OFF_EXP_RATE_BASE == OFF_FINAL + 8 * 18);
static_assert(OFF_LAST_AMOUNTS + 4 * 8 == OFF_SIM_HP);
static_assert(OFF_AUTO_MARKS + AUTO_MARKS_LEN <= OFF_STAGE_SCALED);
} // namespace CHR

// An entry of a unit's ancestry list (36 bytes, 39 entries from +3,344): parents, grandparents, great-grandparents.
namespace ANCESTRY {
constexpr uint32_t SIZE = 36;
constexpr uint32_t COUNT = 39;
constexpr uint32_t OFF_USED = 0; // u16
constexpr uint32_t OFF_KIND = 2; // u16, the ancestor's base kind
constexpr uint32_t OFF_NAME = 4; // Shift-JIS, NUL-terminated
constexpr uint32_t NAME_LEN = 32;
static_assert(OFF_NAME + NAME_LEN == SIZE);
static_assert(CHR::OFF_ANCESTRY + COUNT * SIZE <= CHR::OFF_ACC_BASE);
} // namespace ANCESTRY

// JOB_ENTRY: a job a unit has tried (4 bytes each from +19,228, count at +9,616).
namespace JOB_ENTRY {
constexpr uint32_t SIZE = 4;
constexpr uint32_t OFF_JOB = 0;    // u16 job kind
constexpr uint32_t OFF_LEVEL = 2;  // u8 0-8
constexpr uint32_t OFF_POINTS = 3; // u8 gathered toward the next level
constexpr uint32_t MAX = 24;       // one per job kind 511-534
static_assert(CHR::OFF_JOB_ENTRIES + MAX * SIZE <= CHR::OFF_MISSION_MARK);
} // namespace JOB_ENTRY

// STATUS_ENTRY: one of the 128 status effects of a unit (8 bytes at +6,948, count at +6,944).
namespace STATUS {
constexpr uint32_t SIZE = 8;
constexpr uint32_t OFF_VALUE = 2; // u16, the action that gave it
constexpr uint32_t OFF_ID = 4;    // u8, 0 an empty entry
constexpr uint32_t OFF_TURNS = 5; // u8, 100 or more never counts down
constexpr uint32_t OFF_LEVEL = 6;
constexpr uint32_t OFF_EXPIRED = 7;
static_assert(CHR::OFF_STATUS + CHR::STATUS_MAX * SIZE == CHR::OFF_SKILLSET_CUR);
} // namespace STATUS

// Banks of the record array.
namespace CHR_SLOTS {
constexpr int32_t STAGE1_FIRST = 1, STAGE1_LAST = 120;
constexpr int32_t STAGE2_FIRST = 121, STAGE2_LAST = 240;
constexpr int32_t PROBE_FIRST = 241, PROBE_LAST = 244;
constexpr int32_t POOL_FIRST = 245, POOL_LAST = 1444;
} // namespace CHR_SLOTS
