// SYS_PARA: the world record of the save block (2,373,728 bytes; offsets from its start, little-endian). This is
// the one map of the record: every module that keeps world state here takes its offsets from this file.
#pragma once
#include <cstdint>

#include "data/item_inst_layout.hpp"
#include "data/save_layout.hpp"

namespace SP {
constexpr uint32_t SIZE = SAVE::SYS_PARA_SIZE;

// --- names, mode, difficulty, flags -----------------------------------------------------------------------------
constexpr uint32_t OFF_CHAR_NAMES = 4; // 256 x 32 B, entry 0 the hero
constexpr uint32_t CHAR_NAME_COUNT = 256, CHAR_NAME_LEN = 32;
constexpr uint32_t OFF_GAME_MODE = 8196;
constexpr uint32_t OFF_DIFFICULTY = 8200;   // 3 normal, 4 hard, 6 very hard
constexpr uint32_t OFF_GAME_STARTED = 8204; // set once the opening of a new game has been played
constexpr uint32_t OFF_CHAPTER = 8208;
constexpr uint32_t OFF_EVENT_FLAGS = 8260;     // u32 per flag id; also the heroine slots
constexpr uint32_t OFF_TRIAL_MEASURE = 8620;   // event flag 90: what the current trial counts, for the scripts
constexpr uint32_t OFF_RECRUIT_POINTS = 24644; // u16 per kind: defeats towards a monster of the kind joining
constexpr uint32_t OFF_ITEM_INST_MADE = 28740; // u8 per item id
constexpr uint32_t OFF_ITEM_OBTAINED = 31140;  // u8 per item id
constexpr uint32_t OFF_ITEM_AUTO_SELL = 33540; // u8 per item id (paid out as gold)
constexpr uint32_t OFF_ITEM_ALCHEMY = 35940;   // u8 per item id
constexpr uint32_t ITEM_IDS = 2400;
constexpr uint32_t OFF_INST_ID_USED = 38340; // 32,768 B
constexpr uint32_t INST_IDS = 32768;
constexpr uint32_t OFF_EVENT_SEEN = 71108; // 4,096 B
constexpr uint32_t OFF_KIND_SEEN = 75204;  // 2,048 B
constexpr uint32_t OFF_KIND_OWNED = 77252; // 2,048 B
constexpr uint32_t KIND_FLAGS = 2048;
constexpr uint32_t OFF_HELP_VIEWER = 79300;
constexpr uint32_t OFF_LEVEL_MILESTONES = 79748; // u8 by index
constexpr uint32_t OFF_BACKGROUND = 79812;
constexpr uint32_t OFF_LESSON = 79816;
constexpr uint32_t OFF_TIME_WORD = 79820;
constexpr uint32_t OFF_PARTY_COUNT = 79836;
constexpr uint32_t OFF_PARTY_SLOTS = 79840; // 4 x u32 unit ids, -100 empty
constexpr uint32_t OFF_EVENT_END_WORD = 79972;
constexpr uint32_t OFF_MAP_BYTES_A = 79976;
constexpr uint32_t OFF_MAP_BYTES_B = 80104;
constexpr uint32_t OFF_BATTLE_BYTE = 80232;
constexpr uint32_t OFF_SHOP_EQUIP_SETTING = 80233;
constexpr uint32_t OFF_HERO_NAME = 80236; // 32 B

// --- the bag ------------------------------------------------------------------------------------------------------
constexpr uint32_t OFF_STACK_COUNTS = 80268; // u32 per item id
constexpr uint32_t OFF_INST_STORE = 89868;   // 10,200 x ITEM_INST
constexpr uint32_t INST_STORE_COUNT = 10200;
constexpr uint32_t OFF_INST_FIXED2 = 783468; // 8 x ITEM_INST (handle kind 2)
constexpr uint32_t INST_FIXED2_COUNT = 8;
constexpr uint32_t OFF_INST_FIXED1 = 784012;    // handle kind 1
constexpr uint32_t OFF_INST_SCRATCH = 784080;   // filled when a counted handle is resolved
constexpr uint32_t OFF_SKILL_SEEN = 784409;     // u8 per skill id
constexpr uint32_t OFF_NEW_GAME_STAMP = 786812; // 0x20121220
constexpr uint32_t OFF_SCENE_FLAGS = 786816;    // 4,096 B, merged into the system file
constexpr uint32_t OFF_SPECIAL_DROP = 786826;   // 16 B per entry: byte 10 of each scene-flag group
constexpr uint32_t OFF_NEW_GAME_VALUE = 790920;
constexpr uint32_t OFF_WORD_790924 = 790924;
constexpr uint32_t OFF_DAY_END_999 = 790940;

// --- battle and stage state ---------------------------------------------------------------------------------------
constexpr uint32_t OFF_ADVENTURE_LEVEL = 791224; // u64
constexpr uint32_t OFF_HIGHEST_LEVEL = 791232;   // u64
constexpr uint32_t OFF_TURN_COUNTER = 791280;    // u64
constexpr uint32_t OFF_TURN_LIMIT = 791288;      // u64
constexpr uint32_t OFF_STAGE_LEVEL = 791296;     // u64
constexpr uint32_t OFF_GOAL_KIND = 791340;
constexpr uint32_t OFF_PASS_MASK = 791352; // 7 x 22 u32
// battle_stage_flags: the mission flag, the defence flag and the current place id.
constexpr uint32_t OFF_MISSION_FLAG = 793440; // dword 198360
constexpr uint32_t OFF_DEFENCE_FLAG = 793444; // dword 198361
constexpr uint32_t OFF_PLACE_ID = 793448;     // dword 198362
constexpr uint32_t OFF_REINFORCEMENTS = 793488;
constexpr uint32_t OFF_KIND681_PLACED = 793492;
constexpr uint32_t OFF_SPECIAL_OBJECTS = 793496; // 6 x u32
constexpr uint32_t OFF_COLUMN_ENEMIES = 793520;
constexpr uint32_t OFF_TREASURES = 793524;
constexpr uint32_t OFF_GAME_RAND_POS = 793528; // game_rand_tbl: the read index, then 100 u32 values
constexpr uint32_t OFF_GAME_RAND = 793532;
constexpr uint32_t GAME_RAND_COUNT = 100;
constexpr uint32_t OFF_UNIT_LISTS = 794332;  // deployment, guest, retreat lists
constexpr uint32_t OFF_DEPLOY_LIST = 794468; // 256 x u32
constexpr uint32_t DEPLOY_MAX = 256;
constexpr uint32_t OFF_DEPLOY_COUNT = 795492;
constexpr uint32_t OFF_RUN_TABLE = 798580;           // 1,024 B; also the 256 x u32 defence list
constexpr uint32_t OFF_DEFENCE_LIST = OFF_RUN_TABLE; // UNIT_LIST_MAX ids
constexpr uint32_t OFF_DEFENCE_COUNT = 799604;
constexpr uint32_t DEFENCE_LIST_MAX = 20; // units queued for a castle-defence battle
constexpr uint32_t OFF_PLAY_HOURS = 799608;
constexpr uint32_t OFF_PLAY_MINUTES = 799612;
constexpr uint32_t OFF_PLAY_SECONDS = 799616;
constexpr uint32_t OFF_COUNTER_799640 = 799640; // u64
constexpr uint32_t OFF_COUNTER_799648 = 799648; // u64
constexpr uint32_t OFF_RATED_POINTS = 799656;   // u64
constexpr uint32_t OFF_WORD_799672 = 799672;    // cleared at every turn outside missions
constexpr uint32_t OFF_EXP_RULE = 799676;
constexpr uint32_t OFF_WORLD_MAP_WORD = 799688;
constexpr uint32_t OFF_AUTOSAVE_OFF = 799696;
constexpr uint32_t OFF_MUSIC_FIELD = 799700;
constexpr uint32_t OFF_MUSIC_SCREEN = 799704;
constexpr uint32_t OFF_MUSIC_STAGE = 799708;
constexpr uint32_t OFF_WORD_799712 = 799712;
constexpr uint32_t OFF_MUSIC_WORLD = 799716;
constexpr uint32_t OFF_LIST_VIEW_SETTINGS = 799984; // ..+800,024
constexpr uint32_t OFF_LIST_GROUP_TAB = 799984;
constexpr uint32_t OFF_LIST_SORT_MODE = 799988;
constexpr uint32_t OFF_LIST_STATE_FILTER = 799992;
constexpr uint32_t OFF_LIST_CLASS_FILTER = 800000;
constexpr uint32_t OFF_LIST_LAYOUT_MODE = 800004;
constexpr uint32_t OFF_LIST_SORT_31 = 800008; // the sort modes that modes 31 and 32 stand for
constexpr uint32_t OFF_LIST_SORT_32 = 800012;
constexpr uint32_t OFF_LIST_CLASS_OVERRIDE = 800024; // wins over the class filter when non-zero
constexpr uint32_t OFF_SORTIE_CANDIDATE_COUNT = 800028;
constexpr uint32_t OFF_SORTIE_CANDIDATES = 800032; // 16 x u32
constexpr uint32_t OFF_FORMATION = 800096;         // 8 x 16 x 16 u32
constexpr uint32_t FORMATION_ENTRIES = 8 * 16 * 16;
constexpr uint32_t OFF_LIST_VIEW = 808288; // unit_list_view: first visible row, count, ids
constexpr uint32_t OFF_LIST_VIEW_COUNT = 808292;
constexpr uint32_t OFF_LIST_VIEW_IDS = 808296;
constexpr uint32_t OFF_LIST2_FIRST = 812464;
constexpr uint32_t LIST_VIEW_MAX = (OFF_LIST2_FIRST - OFF_LIST_VIEW_IDS) / 4; // the ids' room: 1,042
constexpr uint32_t OFF_LIST2_COUNT = 812468;
constexpr uint32_t OFF_UNIT_SERIAL = 812472;
constexpr uint32_t OFF_SAVE_STOP = 812484;
constexpr uint32_t OFF_MUSIC_AUTO_STOP = 812492;
constexpr uint32_t OFF_UNIT_HOLD = 812512;      // unit_hold, 4 x u32: active, unit id, saved x, saved y
constexpr uint32_t OFF_LEVEL_GAUGE = 812536;    // u64
constexpr uint32_t OFF_DAYS_PASSED = 812568;    // u64, one more at each day's end
constexpr uint32_t OFF_BATTLE_RECORDS = 817472; // ..+817,516; +817,472 u64 defeat counter
constexpr uint32_t OFF_DEFEAT_COUNTER = OFF_BATTLE_RECORDS;
constexpr uint32_t OFF_REACTION_RECORD = 817504;      // u64 the most re-actions of a unit in one turn
constexpr uint32_t OFF_REACTION_RECORD_UNIT = 817512; // u32 the unit that holds it
constexpr uint32_t OFF_REACTION_RECORD_WORD = 817516; // u32, cleared with it
constexpr uint32_t OFF_LIFETIME_POOL_RATED = 817480;
constexpr uint32_t OFF_LIFETIME_POINTS_RATED = 817488;
constexpr uint32_t OFF_KIND_LIST = 819584; // count, then the kind ids
constexpr uint32_t KIND_LIST_MAX = 2048;
constexpr uint32_t OFF_BONUS_TURNS = 827780;
constexpr uint32_t OFF_STAGE_MASK_FLAG = 827800;
constexpr uint32_t OFF_ROUND_COUNTER = 827864; // u64
constexpr uint32_t OFF_FORCE_SPECIAL = 830400; // every new enemy uses its special-move form
constexpr uint32_t OFF_COURAGE_PROGRESS = 830404;
constexpr uint32_t OFF_COURAGE_POINTS = 830408; // yuki_points
constexpr uint32_t OFF_STAGE_RANK = 830416;
constexpr uint32_t OFF_FIRST_POPULATION = 830428;
constexpr uint32_t OFF_FLOOR_KINDS = 830544; // 128 x 5 u32
constexpr uint32_t FLOOR_KIND_RECORDS = 128, FLOOR_KIND_FIELDS = 5;
constexpr uint32_t OFF_END_ROOM_LAYOUT = 834776;     // dword 208694..
constexpr uint32_t OFF_CASTLE_AREA = 835416;         // u8
constexpr uint32_t OFF_HOLD_COURAGE_POINTS = 835420; // the courage the unit hold saved
constexpr uint32_t OFF_HOLD_COURAGE_PROGRESS = 835424;
constexpr uint32_t OFF_NEW_QUEST_MARK = 835428;   // set whenever a quest is offered
constexpr uint32_t OFF_NEW_SPECIAL_MARK = 835432; // a unit has learned a special move
constexpr uint32_t OFF_EXP_PCT = 835436;          // u16 x 2, by mission flag
constexpr uint32_t OFF_EXP_GOLD_PCT = 835440;     // u16 x 2
constexpr uint32_t OFF_SURE_DROP = 835444;        // u16 x 2
constexpr uint32_t OFF_BONUS_REPAIR_MARK = 835464;
constexpr uint32_t OFF_MEDAL_BOARD_FLAG = 835468;
constexpr uint32_t OFF_MEDAL_MODE = 835472;
constexpr uint32_t OFF_MEDAL_FLAG3 = 835476;
constexpr uint32_t OFF_HOLD_VALUE = 835480;
constexpr uint32_t OFF_HOLD_MODE = 835484;         // 0 none, 1 plain, 2 with a courage value
constexpr uint32_t OFF_QUEST_REWARD_UNIT = 835488; // the unit a quest's reward is meant for
constexpr uint32_t OFF_LIMIT_BREAK_MODE = 835492;
constexpr uint32_t OFF_GOAL_DEFEATS = 835500;
constexpr uint32_t OFF_STAGE_SCALE_FLAG = 835504; // also runs the enemy sequence of the stage builder

// --- stored treasure maps, quests and castle rooms ------------------------------------------------------------------
constexpr uint32_t OFF_TIZU_COUNT = 835556;
constexpr uint32_t OFF_ROOM_COUNT = 835560;
constexpr uint32_t OFF_QUEST_COUNT = 835564;
constexpr uint32_t OFF_TIZU = 835568; // 256 x 216 B
constexpr uint32_t TIZU_SIZE = 216, TIZU_STORED = 256;
constexpr uint32_t OFF_ROOMS = 890864;  // 1,024 x 4 B
constexpr uint32_t OFF_QUESTS = 894960; // 180 x 7,384 B
constexpr uint32_t QUEST_SIZE = 7384, QUEST_STORED = 180;
constexpr uint32_t OFF_ROOM_SLOTS = 2224336; // 21 x 256 u32
constexpr uint32_t OFF_TAVERN_HIRES = 2289872;
constexpr uint32_t OFF_TAVERN_OFFER_COUNT = 2289876;
constexpr uint32_t OFF_TAVERN_QUEUE_COUNT = 2289880;
constexpr uint32_t OFF_TAVERN_OFFERS = 2289884; // 8 x SAKABA_OFFER, 7 used
constexpr uint32_t TAVERN_OFFER_ROOM = 8, TAVERN_SEATS = 7;
constexpr uint32_t OFF_TAVERN_QUEUE = 2290012; // 16 B each, the kind in the first u32
constexpr uint32_t TAVERN_QUEUE_ROOM = 5, TAVERN_QUEUE_MAX = 3;
constexpr uint32_t OFF_STAGES_USED = 2290092;
constexpr uint32_t OFF_GROUPS_USED = 2291116;
constexpr uint32_t OFF_QUESTS_DONE = 2292140;
constexpr uint32_t OFF_QUEST_ITEM_FLAGS = 2293164;
constexpr uint32_t OFF_BONUS_HANDED = 2294188;
constexpr uint32_t OFF_BONUS_EARNED = 2294444;
constexpr uint32_t OFF_TRIALS_DONE = 2294700; // u8 per entry of the trial table
// u8 set whenever a tavern offer is added; the notices read the word here as their event mark, so the three bytes
// after it stay 0
constexpr uint32_t OFF_TAVERN_ADDED = 2295212;
constexpr uint32_t OFF_STAGE_STRIP = 2295216; // ..+2,315,388 and on

// --- money, statistics and run flags -------------------------------------------------------------------------------
constexpr uint32_t OFF_FLOORS_CLEARED = 2332692; // also named the large first population flag
constexpr uint32_t OFF_GOLD = 2332704;           // u64
constexpr uint32_t OFF_EXP_POOL = 2332712;       // u64
constexpr uint32_t OFF_MEDALS = 2332720;
constexpr uint32_t OFF_MEDALS_BEYOND25 = 2332724;
constexpr uint32_t OFF_TURN_COUNT = 2332736; // u64; play statistics follow up to +2,333,452
constexpr uint32_t OFF_LIFETIME_POOL_EXP = 2332760;
constexpr uint32_t OFF_LIFETIME_GOLD = 2332768;
constexpr uint32_t OFF_STAT_CASTLE_TRAMPLES = 2332752; // "城が踏み潰した回数"
constexpr uint32_t OFF_STAT_TIZU_CLEARS = 2332808;     // "宝の地図を攻略した回数"
constexpr uint32_t OFF_STAT_MAOU_CLEARS = 2332816;     // "魔王の地図を攻略した回数"
constexpr uint32_t OFF_STAT_TRIALS = 2332840;          // "試練のクリアー回数"
constexpr uint32_t OFF_STAT_QUESTS_CLEARED = 2332848;  // "クエストをクリアーした回数"
constexpr uint32_t OFF_STAT_QUESTS = 2332920;          // the quest counter
constexpr uint32_t OFF_STAT_TIZU_BATTLES = 2332928;    // map battles; the records show the sum with the demon-king ones
constexpr uint32_t OFF_STAT_TIZU_HAKEN = 2332936;      // dispatches, likewise
constexpr uint32_t OFF_STAT_TIZU_TANSAKU = 2332944;    // explorations, likewise
constexpr uint32_t OFF_STAT_GAMEOVERS = 2332744;       // "ゲームオーバー回数"
constexpr uint32_t OFF_STAT_BREEDINGS = 2332776;       // "配合した回数"
constexpr uint32_t OFF_STAT_SKILL_PASSINGS = 2332792;  // "スキル伝授した回数"
constexpr uint32_t OFF_STAT_HATCHES = 2332824;         // "卵を孵化させた回数"
constexpr uint32_t OFF_STAT_MAOU_BATTLES = 2332952;
constexpr uint32_t OFF_STAT_MAOU_HAKEN = 2332960;
constexpr uint32_t OFF_STAT_MAOU_TANSAKU = 2332968;
constexpr uint32_t OFF_STAT_QUESTS_COMPLETED = 2332976; // quest sorties won and completed
constexpr uint32_t OFF_STAT_TIZU_WINS = 2332984;
constexpr uint32_t OFF_STAT_TIZU_HAKEN_CLEARS = 2332992;
constexpr uint32_t OFF_STAT_TIZU_TANSAKU_CLEARS = 2333000;
constexpr uint32_t OFF_STAT_MAOU_WINS = 2333008;
constexpr uint32_t OFF_STAT_MAOU_HAKEN_CLEARS = 2333016;
constexpr uint32_t OFF_STAT_MAOU_TANSAKU_CLEARS = 2333024;
constexpr uint32_t OFF_STAT_DEFEATS = 2333032;         // "敵をたおした総数"
constexpr uint32_t OFF_STAT_SPECIAL_DEFEATS = 2333040; // defeats of the six special kinds
constexpr uint32_t OFF_STAT_CLASS_DEFEATS = 2333048;   // u64 x 16 by kind class; classes 1-7 are the families below
constexpr uint32_t OFF_STAT_FAMILY_DEFEATS = 2333056;  // u64 x 7, defeats by kind family
constexpr uint32_t OFF_STAT_SCOUTS = 2333176;          // "スカウトが成功した回数"
constexpr uint32_t OFF_STAT_MAOU_SCOUTS = 2333184;     // "魔王にスカウトが成功した回数"
constexpr uint32_t OFF_ITEMS_OBTAINED_STAT = 2333192;
constexpr uint32_t OFF_STAT_FUSIONS = 2333216;             // "地図融合した回数"
constexpr uint32_t OFF_STAT_STEALS = 2333224;              // "盗みが成功した回数"
constexpr uint32_t OFF_SPECIAL_MOVES_USED = 2333248;       // u64
constexpr uint32_t OFF_STAT_ADVANCE_STREAK_BEST = 2333256; // "連続前進回数"
constexpr uint32_t OFF_STAT_HELD_TURNS_BEST = 2333264;     // "その場で粘ったターン数"
constexpr uint32_t OFF_STAT_SHOP_TOTAL = 2333272;
constexpr uint32_t OFF_STAT_ALCHEMY = 2333200; // "錬金した回数"
constexpr uint32_t OFF_STAT_FORGES = 2333208;  // "武具強化した回数"
constexpr uint32_t OFF_STAT_MAOU35_CLEARS = 2333280;
constexpr uint32_t OFF_STAT_MAOU34_CLEARS = 2333288;
constexpr uint32_t OFF_STAT_TIZU_BY_STARS = 2333296; // u64 x 4
constexpr uint32_t OFF_STAT_MAOU_BY_STARS = 2333328; // u64 x 4
constexpr uint32_t OFF_STAT_KO_TRAMPLED = 2333360;   // knock-outs: trampled by the castle
constexpr uint32_t OFF_STAT_KO_ALL = 2333368;        // all causes
constexpr uint32_t OFF_STAT_KO_STAGE = 2333376;      // defeated on the stage
constexpr uint32_t OFF_STAT_KO_OVERRUN = 2333384;    // overrun while the castle advances
constexpr uint32_t OFF_STAT_KO_TURN = 2333400;       // fallen at a turn start
constexpr uint32_t OFF_STAT_CHESTS = 2333408;        // u64 treasure chests opened
constexpr uint32_t OFF_PENDING_POOL_EXP = 2333416;
constexpr uint32_t OFF_PENDING_GOLD = 2333424;
constexpr uint32_t OFF_STAT_MAOU33_CLEARS = 2333440;
constexpr uint32_t OFF_LATEST_TIME = 2333432; // u64 the latest local time seen (a file time)
constexpr uint32_t OFF_STAT_MAOU36_CLEARS = 2333448;
constexpr uint32_t OFF_KIND_TALLIES = 2333672;   // u64 per kind
constexpr uint32_t OFF_ADVANCE_STREAK = 2369264; // u64 the current advance streak
constexpr uint32_t OFF_RUN_KIND = 2369288;       // dword 592322: 1 map run, 2 quest run
constexpr uint32_t OFF_RUN_MAP = 2369292;
constexpr uint32_t OFF_RUN_QUEST = 2369296;
constexpr uint32_t OFF_ENCOUNTER_PHASE = 2369300;  // dword 592325: 0 none, 1 running (fog), 2 ending
constexpr uint32_t OFF_ENCOUNTER_ARMING = 2369304; // dword 592326: 1 by holding position, 2 at once
constexpr uint32_t OFF_BOSS_FLAG = 2369320;
constexpr uint32_t OFF_COURAGE_MARKERS = 2369328; // 3 x u32: the courage bonus at positions 25, 50, 75
constexpr uint32_t OFF_QUEST_TOWNSPERSON = 2369356;
constexpr uint32_t OFF_QUEST_PLACE = 2369360;
constexpr uint32_t OFF_QUEST_WORD_364 = 2369364;
constexpr uint32_t OFF_QUEST_EVENT_ACCEPT = 2369368;
constexpr uint32_t OFF_QUEST_EVENT = 2369372;     // the event of the quest's victory
constexpr uint32_t OFF_QUEST_JOIN_KIND = 2369376; // the companion that joins with the quest's victory
constexpr uint32_t OFF_WALK_JOIN_FLAGS = 2369380; // u8 per slot of eight adventure levels: its companion joined
constexpr uint32_t WALK_JOIN_SLOTS = 16;
constexpr uint32_t OFF_MEDAL_COUNTER = 2369396;
constexpr uint32_t OFF_QUEST_CURRENT = 2369400; // the current trial's instance id, then its nine progress counters
// Progress counters the play statistics feed (u32, no cap): advances, advances of the trial, turns, turns of the
// trial; the most re-actions of a unit in one turn (at most 99,999); tramples; advanced this turn.
constexpr uint32_t OFF_COUNT_ADVANCES = 2369404;
constexpr uint32_t OFF_COUNT_ADVANCES_B = 2369408;
constexpr uint32_t OFF_COUNT_TURNS = 2369412;
constexpr uint32_t OFF_REACTIONS_MOST = 2369416;
constexpr uint32_t OFF_COUNT_TRAMPLES = 2369420;
constexpr uint32_t OFF_COUNT_TURNS_B = 2369436;
constexpr uint32_t OFF_ADVANCED_FLAG = 2369440;
constexpr uint32_t QUEST_COUNTERS = 9;
constexpr uint32_t OFF_TRIAL_COUNTER = 2369428; // dword 592357
constexpr uint32_t OFF_COUNT_DEFEATS = 2369432; // dword 592358: stage enemies defeated, for the trials
constexpr uint32_t OFF_PROBE_MODE = 2369444;
constexpr uint32_t OFF_LIST_EXCL_MODE = 2369452;
constexpr uint32_t OFF_LIST_EXCL_IDS = 2369456; // 4 x u32
constexpr uint32_t LIST_EXCL_IDS = 4;
constexpr uint32_t OFF_LIST_TAB_ROWS = 2369472; // u32 per group tab: the first visible row kept for it
constexpr uint32_t LIST_TAB_ROWS = 40;
constexpr uint32_t OFF_AREA_UNLOCKED = 2369632; // u8 per castle area (room type) 0-7
constexpr uint32_t OFF_ENCOUNTER_MUSIC = 2369648;
constexpr uint32_t OFF_PAGED_FIRST = 2369660;
constexpr uint32_t OFF_PAGED_ROWS = 2369664;
constexpr uint32_t OFF_PAGED_COLUMNS = 2369668;
constexpr uint32_t OFF_PAGED_VISIBLE = 2369672;
constexpr uint32_t OFF_MEDAL_RECOUNT = 2369676;
constexpr uint32_t OFF_MEDAL_CELLS = 2369680; // 25 bytes in a 32-byte field
constexpr uint32_t OFF_RUN_712 = 2369712;
constexpr uint32_t OFF_RUN_716 = 2369716;
constexpr uint32_t OFF_JOB_CAP_WARNING = OFF_RUN_712; // dword 592428: a unit's job points reached today's cap
constexpr uint32_t OFF_JOB_CAP_SHOWN = OFF_RUN_716;   // its warning has been shown
constexpr uint32_t OFF_SCOUT_OFF = 2369720;
constexpr uint32_t OFF_CLICK_EQUIP = 2369724;
constexpr uint32_t OFF_PARTY_LIMIT_SET = 2369728;
constexpr uint32_t OFF_PARTY_LIMIT = 2369732;
constexpr uint32_t OFF_RUN_736 = 2369736; // u16; +2,369,737 a notice mark
constexpr uint32_t OFF_RUN_738 = 2369738; // u8
constexpr uint32_t OFF_INST_COUNT_CACHE = 2369740;
constexpr uint32_t OFF_BAG_FULL_WARN = 2369744; // u8 x 2
// The field's warnings, each shown once until its limit is left again (u8 each): the scout cap reached, the bag full,
// the bag nearly full, the treasure maps and the demon-king maps at their limit.
constexpr uint32_t OFF_WARN_MONSTER_CAP = OFF_RUN_736;
constexpr uint32_t OFF_WARN_BAG_FULL = OFF_RUN_736 + 1;
constexpr uint32_t OFF_WARN_BAG_LOW = OFF_RUN_738;
constexpr uint32_t OFF_WARN_MAPS_FULL = OFF_BAG_FULL_WARN;
constexpr uint32_t OFF_WARN_MAOU_FULL = OFF_BAG_FULL_WARN + 1;
constexpr uint32_t OFF_MASTERY_RELEASE = 2369746;  // u8: the mastery limit is lifted
constexpr uint32_t OFF_COST_LIMIT_FIXED = 2369747; // u8: every cost limit is 9,999
constexpr uint32_t OFF_FIELD_PHASE5 = 2369748;     // u8: the enemies move first
constexpr uint32_t OFF_DROP_BLOCK = 2369749;       // u8

// --- the stage builder, the stage strip, generated floors and special encounters ---------------------------------
constexpr uint32_t OFF_STAGE_WORD_304 = 791304;    // u64, 0 at every build
constexpr uint32_t OFF_STAGE_EXP = 791312;         // u64, to the stored-experience pool at victory
constexpr uint32_t OFF_STAGE_GOLD = 791320;        // u64
constexpr uint32_t OFF_STAGE_WORD_336 = 791336;    // u32, 0 at every build
constexpr uint32_t OFF_STAGE_ID = 791344;          // u32
constexpr uint32_t PASS_MASK_WORDS = 256;          // OFF_PASS_MASK: u32 each, all 1 at every build
constexpr uint32_t OFF_GUEST_LIST = 794332;        // 16 x u32
constexpr uint32_t OFF_GUEST_COUNT = 794396;       //
constexpr uint32_t OFF_GUEST_COUNT_SAVED = 794464; // the guest count kept while a mission runs
constexpr uint32_t OFF_DEPLOY_SAVED = 795496;      // 256 x u32, the deploy list kept while a mission runs
constexpr uint32_t OFF_DEPLOY_SAVED_COUNT = 796520;
constexpr uint32_t OFF_SORTIE_LIST = 796524; // 256 x u32; the same words hold the retreat list
constexpr uint32_t OFF_SORTIE_COUNT = 797548;
constexpr uint32_t OFF_RETREAT_LIST = OFF_SORTIE_LIST;
constexpr uint32_t OFF_RETREAT_COUNT = OFF_SORTIE_COUNT;
constexpr uint32_t OFF_DEFENCE_PARTY = 797552; // 256 x u32
constexpr uint32_t OFF_DEFENCE_PARTY_COUNT = 798576;
constexpr uint32_t UNIT_LIST_MAX = 256, GUEST_MAX = 16;
constexpr uint32_t OFF_TURNS_PASSED = 830116;    // dword 207529: one more at each start of the allies' turn
constexpr uint32_t OFF_MISSION_COUNTER = 830128; // u64
constexpr uint32_t OFF_SORTIE_COUNT_COPY = 835460;
constexpr uint32_t OFF_ENEMY_SEQ_POS = 835496; // the last index of the enemy sequence used
constexpr uint32_t OFF_FLOOR_PLANS_MADE = 2315388;
constexpr uint32_t OFF_FLOOR_CURRENT = 2315392;
constexpr uint32_t OFF_FLOOR_PLANS = 2315396;    // 10 x FLOOR_PLAN
constexpr uint32_t OFF_CHAPTER_FLOORS = 2332676; // u8 per chapter 0-15
constexpr uint32_t CHAPTER_FLOOR_BYTES = 16;
constexpr uint32_t OFF_FLOOR_COMPANIONS_MADE = 2332696;
constexpr uint32_t OFF_ENCOUNTER_HOLD = 2369280;       // u64, dwords 592320-592321: turns without an advance
constexpr uint32_t OFF_ENCOUNTER_WORD_327 = 2369308;   // dword 592327
constexpr uint32_t OFF_ENCOUNTER_KIND = 2369312;       // dword 592328: 0 none, 1-3 special groups, 4 chapter boss
constexpr uint32_t OFF_ENCOUNTER_WON = 2369316;        // dword 592329
constexpr uint32_t OFF_ENCOUNTER_DONE = 2369324;       // dword 592331 + kind
constexpr uint32_t OFF_ENCOUNTER_BOSS_ID = 2369652;    // dword 592413
constexpr uint32_t OFF_ENCOUNTER_BOSS_STATE = 2369656; // dword 592414: 1 spawned, 2 seen, 3 beaten

static_assert(OFF_INST_STORE + INST_STORE_COUNT * IINST::SIZE <= OFF_INST_FIXED2);
static_assert(OFF_INST_FIXED2 + INST_FIXED2_COUNT * IINST::SIZE == OFF_INST_FIXED1);
static_assert(OFF_INST_FIXED1 + IINST::SIZE == OFF_INST_SCRATCH);
static_assert(OFF_INST_SCRATCH + IINST::SIZE <= OFF_SKILL_SEEN);
static_assert(OFF_STACK_COUNTS + ITEM_IDS * 4 == OFF_INST_STORE);
static_assert(OFF_INST_ID_USED + INST_IDS == OFF_EVENT_SEEN);
static_assert(OFF_ITEM_INST_MADE + ITEM_IDS == OFF_ITEM_OBTAINED);
static_assert(OFF_RECRUIT_POINTS + 2 * KIND_FLAGS == OFF_ITEM_INST_MADE);
static_assert(OFF_WALK_JOIN_FLAGS + WALK_JOIN_SLOTS == OFF_MEDAL_COUNTER);
static_assert(OFF_TIZU + TIZU_STORED * TIZU_SIZE <= OFF_ROOMS);
static_assert(OFF_QUESTS + QUEST_STORED * QUEST_SIZE <= OFF_ROOM_SLOTS);
static_assert(OFF_MEDAL_CELLS + 32 == OFF_RUN_712);
static_assert(OFF_TRIAL_MEASURE == OFF_EVENT_FLAGS + 4 * 90);
static_assert(OFF_QUEST_CURRENT + 4 * 7 == OFF_TRIAL_COUNTER);
static_assert(OFF_SORTIE_LIST + 4 * UNIT_LIST_MAX == OFF_SORTIE_COUNT);
static_assert(OFF_DROP_BLOCK < SIZE);
static_assert(OFF_PASS_MASK + PASS_MASK_WORDS * 4 <= OFF_MISSION_FLAG);
static_assert(OFF_DEPLOY_LIST + DEPLOY_MAX * 4 == OFF_DEPLOY_COUNT);
static_assert(OFF_DEPLOY_SAVED + UNIT_LIST_MAX * 4 == OFF_DEPLOY_SAVED_COUNT);
static_assert(OFF_SORTIE_LIST + UNIT_LIST_MAX * 4 == OFF_SORTIE_COUNT);
static_assert(OFF_DEFENCE_PARTY + UNIT_LIST_MAX * 4 == OFF_DEFENCE_PARTY_COUNT);
static_assert(OFF_RUN_TABLE + UNIT_LIST_MAX * 4 == OFF_DEFENCE_COUNT);
static_assert(OFF_GUEST_LIST + GUEST_MAX * 4 == OFF_GUEST_COUNT);
static_assert(OFF_CHAPTER_FLOORS + CHAPTER_FLOOR_BYTES == OFF_FLOORS_CLEARED);
static_assert(OFF_ENCOUNTER_HOLD + 8 == OFF_RUN_KIND);
static_assert(OFF_SORTIE_CANDIDATES + 16 * 4 == OFF_FORMATION);
static_assert(OFF_FORMATION + FORMATION_ENTRIES * 4 <= OFF_LIST_VIEW);
static_assert(OFF_TAVERN_OFFERS + TAVERN_OFFER_ROOM * 16 == OFF_TAVERN_QUEUE);
static_assert(OFF_TAVERN_QUEUE + TAVERN_QUEUE_ROOM * 16 == OFF_STAGES_USED);
static_assert(OFF_LIST_TAB_ROWS + 4 * LIST_TAB_ROWS == OFF_AREA_UNLOCKED);
static_assert(OFF_LIST_EXCL_IDS + 4 * LIST_EXCL_IDS <= OFF_LIST_TAB_ROWS);
static_assert(LIST_VIEW_MAX == 1042 && OFF_KIND_LIST + 4 + 4 * KIND_LIST_MAX <= OFF_BONUS_TURNS);
static_assert(OFF_KIND_TALLIES + KIND_FLAGS * 8 <= OFF_RUN_KIND);
static_assert(OFF_STAT_CLASS_DEFEATS + 8 == OFF_STAT_FAMILY_DEFEATS &&
              OFF_STAT_CLASS_DEFEATS + 8 * 16 == OFF_STAT_SCOUTS);
static_assert(OFF_TRIAL_COUNTER + 4 == OFF_COUNT_DEFEATS && OFF_COUNT_DEFEATS + 4 == OFF_COUNT_TURNS_B);
} // namespace SP

// SAKABA_OFFER: one tavern offer (16 bytes in the offer list).
namespace SAKABA_OFFER {
constexpr uint32_t SIZE = 16;
constexpr uint32_t OFF_KIND = 0; // 1-506, 0 an empty record
constexpr uint32_t OFF_LIFETIME = 4;
constexpr uint32_t OFF_AGE = 8;
constexpr uint32_t OFF_SEAT = 12; // 0-6
} // namespace SAKABA_OFFER
