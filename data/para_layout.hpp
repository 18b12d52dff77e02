// The master parameter data PARA_DAT: a directory of 78 u32 words (word 2k the record count of table k, word
// 2k+1 the byte offset of its first record, k = 1..38), then the tables of fixed-size records. Little-endian.
// Shared by the game and the data tools, so the two cannot drift apart.
#pragma once
#include <cstdint>

namespace para {

constexpr uint32_t DIR_WORDS = 78;
constexpr uint32_t DIR_BYTES = DIR_WORDS * 4;
constexpr uint32_t PAIR_FIRST = 1;
constexpr uint32_t PAIR_LAST = 38;
constexpr uint32_t count_word(uint32_t k) {
    return 2 * k;
}
constexpr uint32_t offset_word(uint32_t k) {
    return 2 * k + 1;
}

// Directory pairs of the tables the game reads; all others are reserved.
constexpr uint32_t TBL_SKILL = 1;
constexpr uint32_t TBL_KIND = 3;
constexpr uint32_t TBL_MAP2 = 7;
constexpr uint32_t TBL_SERIFU = 12;
constexpr uint32_t TBL_ITEM = 13;
constexpr uint32_t TBL_LIST = 21;
constexpr uint32_t TBL_SKILL_LEARN = 29;
constexpr uint32_t TBL_KIND_GROUP = 33;
constexpr uint32_t TBL_ZUKAN = 34;
constexpr uint32_t TBL_MAP = 35;
constexpr uint32_t TBL_STAGE = 36;
constexpr uint32_t TBL_QUEST = 37;
constexpr uint32_t TBL_PICK = 38;

constexpr uint32_t SKILL_SIZE = 860;
constexpr uint32_t KIND_SIZE = 2220;
constexpr uint32_t MAP2_SIZE = 228;
constexpr uint32_t SERIFU_SIZE = 2620;
constexpr uint32_t ITEM_SIZE = 876;
constexpr uint32_t LIST_SIZE = 4176;
constexpr uint32_t SKILL_LEARN_SIZE = 1352;
constexpr uint32_t KIND_GROUP_SIZE = 2276;
constexpr uint32_t ZUKAN_SIZE = 388;
constexpr uint32_t MAP_SIZE = 228;
constexpr uint32_t STAGE_SIZE = 7116;
constexpr uint32_t QUEST_SIZE = 468;
constexpr uint32_t PICK_SIZE = 20;

// Record size by directory pair, 0 for the reserved pairs.
constexpr uint32_t record_size(uint32_t k) {
    switch (k) {
    case TBL_SKILL:
        return SKILL_SIZE;
    case TBL_KIND:
        return KIND_SIZE;
    case TBL_MAP2:
        return MAP2_SIZE;
    case TBL_SERIFU:
        return SERIFU_SIZE;
    case TBL_ITEM:
        return ITEM_SIZE;
    case TBL_LIST:
        return LIST_SIZE;
    case TBL_SKILL_LEARN:
        return SKILL_LEARN_SIZE;
    case TBL_KIND_GROUP:
        return KIND_GROUP_SIZE;
    case TBL_ZUKAN:
        return ZUKAN_SIZE;
    case TBL_MAP:
        return MAP_SIZE;
    case TBL_STAGE:
        return STAGE_SIZE;
    case TBL_QUEST:
        return QUEST_SIZE;
    case TBL_PICK:
        return PICK_SIZE;
    default:
        return 0;
    }
}

// The tables whose ids the game uses without a count test must be full size: skills 0-2030, items 0-2399,
// kinds 0-1497 and speech sets 0-1023.
constexpr uint32_t SKILL_COUNT = 2031;
constexpr uint32_t ITEM_COUNT = 2400;
constexpr uint32_t KIND_COUNT = 1498;
constexpr uint32_t SERIFU_COUNT = 1024;
constexpr uint32_t min_count(uint32_t k) {
    switch (k) {
    case TBL_SKILL:
        return SKILL_COUNT;
    case TBL_ITEM:
        return ITEM_COUNT;
    case TBL_KIND:
        return KIND_COUNT;
    case TBL_SERIFU:
        return SERIFU_COUNT;
    default:
        return 0;
    }
}

} // namespace para

// SKILL_DATA (860 bytes, skill id = record index).
namespace SKL {
constexpr uint32_t OFF_NAME = 0;
constexpr uint32_t NAME_LEN = 36;
constexpr uint32_t OFF_DESC = 36;
constexpr uint32_t DESC_LEN = 440; // up to the listed flag
constexpr uint32_t OFF_LISTED = 476;
constexpr uint32_t OFF_TYPE = 477;
constexpr uint32_t OFF_WEAPON_REQ = 482;
constexpr uint32_t OFF_COURAGE_COST = 486;
constexpr uint32_t OFF_VALUE_MIN = 608;
constexpr uint32_t OFF_VALUE_MAX = 612;
constexpr uint32_t OFF_SPREAD = 616;
constexpr uint32_t OFF_VALUE_C = 636;
constexpr uint32_t OFF_STAT_INDEX = 652;
constexpr uint32_t OFF_POWER_KIND = 656;
constexpr uint32_t OFF_STATE_CHANCE = 660;
constexpr uint32_t OFF_STATE_CHANCE_ALT = 664;
constexpr uint32_t OFF_USES_USER_RATE = 680;
constexpr uint32_t OFF_MP_COST = 720;
constexpr uint32_t OFF_POWER_PCT = 724;
constexpr uint32_t OFF_POWER_ADD = 728;
constexpr uint32_t OFF_WATCH_CHANCE = 732;
constexpr uint32_t OFF_DAMAGE_PCT = 736;
constexpr uint32_t OFF_LEVEL_POWER = 740;
constexpr uint32_t OFF_CALL_ADD = 752;
constexpr uint32_t OFF_HIT_MOD = 756;
constexpr uint32_t OFF_STATE_BASE = 764;
constexpr uint32_t OFF_RECALC_768 = 768;
constexpr uint32_t OFF_LEARN_LEVEL = 802;
constexpr uint32_t OFF_CLASS = 804;
constexpr uint32_t OFF_TARGET_KIND = 805;
constexpr uint32_t OFF_SFX_KIND = 806;
constexpr uint32_t OFF_VALUE_E = 808;
constexpr uint32_t OFF_AREA_KIND = 812;
constexpr uint32_t OFF_RANGE = 816;
constexpr uint32_t OFF_VALUE_D = 820;
constexpr uint32_t OFF_RECALC_824 = 824;
constexpr uint32_t OFF_BONUS_STAT = 828;
constexpr uint32_t OFF_BONUS_VALUE = 832;
static_assert(OFF_BONUS_VALUE + 4 <= para::SKILL_SIZE);
static_assert(OFF_DESC + DESC_LEN == OFF_LISTED);
} // namespace SKL

// ITEM_DATA (876 bytes, item id = record index; 2399 stands for no item).
namespace ITEMD {
constexpr uint32_t OFF_NAME = 0;
constexpr uint32_t NAME_LEN = 40;
constexpr uint32_t OFF_DESC = 40;
constexpr uint32_t DESC_LEN = 154; // up to the default strength
constexpr uint32_t OFF_DEFAULT_STRENGTH = 194;
constexpr uint32_t OFF_TYPE = 200;
constexpr uint32_t OFF_CATEGORY = 201;
constexpr uint32_t OFF_EQUIP_RULE = 202; // sex rule: 1 male only, 2 female only
constexpr uint32_t OFF_EQUIP_MASK = 216; // bit per kind mask number (KIND_DATA +78)
constexpr uint32_t OFF_EFFECT_472 = 472;
constexpr uint32_t OFF_ABILITIES_A = 476; // i32 x 4, the first ability list of the recalculation
constexpr uint32_t ABILITIES_A = 4;
constexpr uint32_t OFF_ABILITIES_B = 492; // i32 x 4 (+492..+500 and +504), the second list
constexpr uint32_t ABILITIES_B = 4;
constexpr uint32_t OFF_ACCESSORY_VALUES = 508; // i16 x 10
constexpr uint32_t ACCESSORY_VALUE_COUNT = 10;
constexpr uint32_t OFF_RESIST = 540; // i8 x 35
constexpr uint32_t RESIST_GROUPS = 35;
constexpr uint32_t OFF_EVASION = 579;
constexpr uint32_t OFF_SPELL_IMMUNE = 580;
constexpr uint32_t OFF_SPELL_REFLECT = 581;
constexpr uint32_t OFF_SPECIAL_FEATURE = 588;
constexpr uint32_t OFF_RANK_BAND = 595;
constexpr uint32_t OFF_FORGE_BASE = 620;
constexpr uint32_t OFF_FORGE_CAP = 624;
constexpr uint32_t OFF_BUY_PRICE = 628;
constexpr uint32_t OFF_SELL_PRICE = 632;
constexpr uint32_t OFF_LIST_VALUE = 638;
constexpr uint32_t OFF_LIST_VALUE_SLOT = 640; // u16 x 7
constexpr uint32_t OFF_LIST_VALUE_FALLBACK = 654;
constexpr uint32_t OFF_FEATURES = 656; // (skill id, amount) x 3
constexpr uint32_t FEATURE_PAIRS = 3;
constexpr uint32_t OFF_STAT_BONUS = 688;  // i16 x 31
constexpr uint32_t OFF_STAT_REDUCE = 750; // i16 x 31
constexpr uint32_t OFF_STAT_SECOND = 812; // i16 x 31
constexpr uint32_t STAT_COUNT = 31;
static_assert(OFF_STAT_SECOND + 2 * STAT_COUNT <= para::ITEM_SIZE);
static_assert(OFF_RESIST + RESIST_GROUPS <= OFF_EVASION);
static_assert(OFF_DESC + DESC_LEN == OFF_DEFAULT_STRENGTH);

constexpr uint8_t TYPE_COUNTED = 6;
constexpr uint8_t TYPE_KEY = 7;
constexpr uint8_t TYPE_MATERIAL = 8;
} // namespace ITEMD

// KIND_DATA (2,220 bytes, kind id = record index).
namespace KIND {
constexpr uint32_t OFF_NAME = 0;
constexpr uint32_t NAME_LEN = 28;
constexpr uint32_t OFF_CLASS = 28;
constexpr uint32_t OFF_BYTE29 = 29;
constexpr uint32_t OFF_BYTE30 = 30;
constexpr uint32_t OFF_RANK = 33;
constexpr uint32_t OFF_BREEDABLE = 36;
constexpr uint32_t OFF_ITEM_MASK_BIT = 78; // u16: the bit of an item's mask that lets this kind wear it
constexpr uint32_t OFF_WEAPON_MASK = 80;   // a bit per equip group
constexpr uint32_t OFF_START_ITEMS = 654;  // u16 x 5, the fixed starting items of slots 0-4
constexpr uint32_t START_ITEM_COUNT = 5;
constexpr uint32_t OFF_ALIAS_COUNT = 1200;
constexpr uint32_t OFF_ALIASES = 1204;
constexpr uint32_t ALIAS_LEN = 18;
constexpr uint32_t OFF_NATURAL_JOB = 1365;
constexpr uint32_t OFF_LEARN_SETS = 1368; // u16 x 12
constexpr uint32_t LEARN_SET_COUNT = 12;
constexpr uint32_t OFF_SPECIAL_MOVES = 1392; // i16 x 4, learned as special forms at relative levels 10, 30, 70, 200
constexpr uint32_t OFF_EXTRA_SKILLS = 1400;  // i16 x 4, learned at relative levels 20, 50, 100, 200
constexpr uint32_t SPECIAL_MOVE_COUNT = 4;
constexpr uint32_t OFF_SHOP_WEAPON_CATEGORY = 1408;
constexpr uint32_t OFF_SERIFU_SET = 1424;
constexpr uint32_t OFF_TEMPLATE = 1428;
constexpr uint32_t TEMPLATE_SIZE = para::KIND_SIZE - OFF_TEMPLATE;
// Aliases may not run into the natural job byte.
constexpr uint32_t ALIAS_MAX = (OFF_NATURAL_JOB - OFF_ALIASES) / ALIAS_LEN;
// Template block fields (offsets from the template's start; dword n lies at 4 n).
constexpr uint32_t TMPL_OFF_CURVE = 0;    // i32 per stat
constexpr uint32_t TMPL_DW_CURVE = 0;     // dwords 0-9: curve parameter of stats 0-9
constexpr uint32_t TMPL_DW_BASE = 10;     // dwords 10-19: base of stats 0-9
constexpr uint32_t TMPL_DW_REVIVAL = 26;  // revival turns + 1
constexpr uint32_t TMPL_DW_EXP_RATE = 36; // also the base of stat 18
constexpr uint32_t TMPL_DW_MOVE_CLASS = 59;
constexpr uint32_t TMPL_DW_REWARD_EXP = 60;
constexpr uint32_t TMPL_DW_REWARD_GOLD = 61;
constexpr uint32_t TMPL_DW_SPECIALS = 62; // dwords 62-66: five special skills
constexpr uint32_t TMPL_SPECIALS = 5;
constexpr uint32_t TMPL_DW_LEARNABLE = 74; // dwords 74-89: sixteen learnable skills
constexpr uint32_t TMPL_LEARNABLE = 16;
// Fields whose place the game leaves to its data, kept in dwords the rest of the template does not use.
constexpr uint32_t TMPL_DW_FIRST_SKILLS = 38; // dwords 38-42: skill set 0 of a new unit (entries 0-4)
constexpr uint32_t TMPL_FIRST_SKILLS = 5;
constexpr uint32_t TMPL_DW_COST = 43;      // dwords 43, 44: cost value and the cost limit's ceiling
constexpr uint32_t TMPL_DW_ACCESSORY = 45; // dwords 45, 46: accessory slots of the kind and added ones
constexpr uint32_t TMPL_DWORDS = 90;       // the tavern bytes follow
constexpr uint32_t TMPL_OFF_TAVERN_TIER = 361;
constexpr uint32_t TMPL_OFF_TAVERN_OFFERABLE = 362;
constexpr uint32_t TMPL_OFF_TAVERN_DAYS = 363;
constexpr uint32_t TMPL_OFF_HIRE_BASE = 364;
constexpr uint32_t TMPL_OFF_HIRE_PER_LEVEL = 366;
static_assert(OFF_LEARN_SETS + 2 * LEARN_SET_COUNT == OFF_SPECIAL_MOVES);
static_assert(OFF_EXTRA_SKILLS + 2 * SPECIAL_MOVE_COUNT == OFF_SHOP_WEAPON_CATEGORY);
static_assert(OFF_TEMPLATE + TMPL_OFF_HIRE_PER_LEVEL + 2 <= para::KIND_SIZE);
static_assert(TMPL_DW_ACCESSORY + 2 <= 58 && TMPL_DWORDS * 4 <= TMPL_OFF_TAVERN_TIER);
static_assert(OFF_START_ITEMS + 2 * START_ITEM_COUNT <= OFF_ALIAS_COUNT);
} // namespace KIND

// LIST_DATA (4,176 bytes): a named id list; only type 3 is found by name.
namespace LIST {
constexpr uint32_t OFF_COUNT = 0; // i16
constexpr uint32_t OFF_TYPE = 12;
constexpr uint32_t OFF_NAME = 16;
constexpr uint32_t NAME_LEN = 64;
constexpr uint32_t OFF_IDS = 80; // u16 x 1024
constexpr uint32_t ID_MAX = 1024;
constexpr uint32_t OFF_ROWS = 2128; // 16-byte rows
constexpr uint32_t ROW_SIZE = 16;
constexpr uint32_t ROW_MAX = (para::LIST_SIZE - OFF_ROWS) / ROW_SIZE;
constexpr uint32_t TYPE_NAMED = 3;
static_assert(OFF_IDS + 2 * ID_MAX <= OFF_ROWS);
static_assert(ROW_MAX == 128);
} // namespace LIST

// SERIFU_DATA (2,620 bytes): 20 speech lines of 128 bytes from offset 60.
namespace SERIFU {
constexpr uint32_t OFF_LINES = 60;
constexpr uint32_t LINE_LEN = 128;
constexpr uint32_t LINE_COUNT = 20;
static_assert(OFF_LINES + LINE_LEN * LINE_COUNT == para::SERIFU_SIZE);
} // namespace SERIFU

// SKILL_LEARN_DATA (1,352 bytes).
namespace SLEARN {
constexpr uint32_t OFF_COUNT = 0;
constexpr uint32_t OFF_LEVELS = 328; // u8 per entry
constexpr uint32_t OFF_SKILLS = 840; // u16 per entry
constexpr uint32_t ENTRY_MAX = 256;
static_assert(OFF_SKILLS + 2 * ENTRY_MAX == para::SKILL_LEARN_SIZE);
static_assert(OFF_LEVELS + ENTRY_MAX <= OFF_SKILLS);
} // namespace SLEARN

// KIND_GROUP_DATA (2,276 bytes).
namespace KGROUP {
constexpr uint32_t OFF_SKILL_COUNT = 0;
constexpr uint32_t OFF_MEMBER_COUNT = 4;
constexpr uint32_t OFF_MEMBERS = 8; // u32 kind ids
constexpr uint32_t MEMBER_MAX = 4;
constexpr uint32_t OFF_LEVELS_UPTO = 24; // u8 per skill entry
constexpr uint32_t OFF_LEVELS_EXACT = 536;
constexpr uint32_t OFF_SKILLS = 792; // u16 per skill entry
constexpr uint32_t SKILL_MAX = 256;
static_assert(OFF_MEMBERS + 4 * MEMBER_MAX == OFF_LEVELS_UPTO);
static_assert(OFF_SKILLS + 2 * SKILL_MAX <= para::KIND_GROUP_SIZE);
} // namespace KGROUP

namespace ZUKAN {
constexpr uint32_t OFF_KIND = 0;
}

namespace MAPP {
constexpr uint32_t OFF_KIND = 216;
constexpr uint32_t OFF_LAYERS = 220; // i32 x 2
static_assert(OFF_LAYERS + 8 == para::MAP_SIZE);
} // namespace MAPP

namespace STAGEP {
constexpr uint32_t OFF_MAP_ID = 0;
constexpr uint32_t OFF_BODY = 4;
constexpr uint32_t OFF_GENERATED_OK = 68; // dword 17
} // namespace STAGEP

// QUEST_PARA (468 bytes): a fixed quest's definition, ids 0-199; the stage builder reads dwords 0, 13, 41 and 50.
namespace QUESTP {
constexpr uint32_t OFF_LEVEL = 0;           // dword 0: the adventure level it needs, also the level quests' key
constexpr uint32_t OFF_STAGE_COPY = 4;      // dword 1
constexpr uint32_t OFF_DROP_RANK = 12;      // dword 3
constexpr uint32_t OFF_DROP_KIND = 16;      // dword 4
constexpr uint32_t OFF_OFFER_ANY = 20;      // dword 5: may always be offered
constexpr uint32_t OFF_OFFER_ONE_A = 24;    // dword 6: one of this class at a time
constexpr uint32_t OFF_OFFER_ONE_B = 28;    // dword 7: the same for a second class
constexpr uint32_t OFF_STAGE = 40;          // dword 10
constexpr uint32_t OFF_PLACE = 44;          // dword 11
constexpr uint32_t OFF_CLIENT = 48;         // dword 12
constexpr uint32_t OFF_BOSS_KIND = 52;      // dword 13
constexpr uint32_t OFF_KIND = 156;          // dword 39
constexpr uint32_t OFF_REWARD_KIND = 160;   // dword 40
constexpr uint32_t OFF_BOSS_ITEM = 164;     // dword 41
constexpr uint32_t OFF_REWARD_ITEM = 168;   // dword 42
constexpr uint32_t OFF_REWARD_GOLD = 172;   // dword 43
constexpr uint32_t OFF_JOIN_LIST = 180;     // dword 45: 507 or 508
constexpr uint32_t OFF_WANTED = 184;        // dword 46
constexpr uint32_t OFF_GOLD_DEMANDED = 188; // dword 47
constexpr uint32_t OFF_EVENT_ACCEPT = 192;  // dword 48
constexpr uint32_t OFF_EVENT_WIN = 196;     // dword 49
constexpr uint32_t OFF_ENEMY_COUNT = 200;   // dword 50
constexpr uint32_t OFF_MAX_SORTIE = 204;    // dword 51
constexpr uint32_t OFF_AREA = 208;          // dword 52
constexpr uint32_t OFF_TITLE = 212;         // Shift-JIS text to the end of the record
constexpr uint32_t TITLE_LEN = para::QUEST_SIZE - OFF_TITLE;
constexpr int32_t COUNT = 200;
} // namespace QUESTP

namespace PICK {
constexpr uint32_t OFF_VALUES = 4; // i16 x 8
constexpr uint32_t VALUE_COUNT = 8;
static_assert(OFF_VALUES + 2 * VALUE_COUNT == para::PICK_SIZE);
} // namespace PICK

// The second map table, read by the map editor only.
namespace MAP2 {
constexpr uint32_t OFF_TYPE = 160;
constexpr uint32_t OFF_AREA_COUNT = 164;
constexpr uint32_t OFF_MOVE = 168;
constexpr uint32_t OFF_TURNS = 172;
constexpr uint32_t OFF_LEVEL = 176;
constexpr uint32_t OFF_192 = 192;
constexpr uint32_t OFF_196 = 196;
constexpr uint32_t OFF_ALLY_COUNT = 200;
} // namespace MAP2
