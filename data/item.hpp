// Items: the effective parameters of an item or a forged instance, classes, prices and icons, names and
// description lines, forging and separation, stat-raising and field items, and the random pick of an item.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kStatIds = 31;

// The effective parameters of an item or an instance: 339 signed 32-bit values, rebuilt on every call into one
// of three static blocks (by item, by instance, the forge preview) that the next build overwrites.
struct ITEM_PARAM {
    int32_t v[339];
};
namespace IP {
constexpr int BONUS = 0;          // [31] stat bonus by stat id
constexpr int SECOND = 31;        // [31] second (percent) value by stat id
constexpr int SAVED_BONUS = 62;   // [31] forge preview: the values when it started
constexpr int SAVED_SECOND = 93;  // [31]
constexpr int SHOWN_BONUS = 124;  // [31] display copies with the active features added
constexpr int SHOWN_SECOND = 155; // [31]
constexpr int FEATURES = 186;     // [3 x 3] feature skill id, amount, unused
constexpr int THRESHOLDS = 195;   // [3] forging points for one, two, three stars
constexpr int STAR_RANK = 198;
constexpr int FORGE_COUNT = 199;
constexpr int FORGE_BASE = 200;
constexpr int FORGE_POINTS = 201;
constexpr int FORGE_CAP = 202;
constexpr int PREVIEW_START = 203;
constexpr int EVASION = 204;
constexpr int SPELL_IMMUNE = 205;
constexpr int SPELL_REFLECT = 206;
constexpr int SPECIAL_FEATURE = 207;
constexpr int RESIST_COUNT = 208;
constexpr int WEAK_COUNT = 209;
constexpr int RESIST_IDS = 210;  // [32]
constexpr int RESIST_VALS = 242; // [32]
constexpr int WEAK_IDS = 274;    // [32]
constexpr int WEAK_VALS = 306;   // [32]
constexpr int LIST_MAX = 32;
static_assert(WEAK_VALS + LIST_MAX <= 339);
} // namespace IP

ITEM_PARAM* item_param_of_kind(int32_t item_id);
ITEM_PARAM* item_param_of_inst(uint32_t handle, int32_t describe);
ITEM_PARAM* item_param_of_inst_fwd(uint32_t handle);
// The same for an instance record already at hand (a bag list walking the store), null giving zeros.
ITEM_PARAM* item_param_of_record(const uint8_t* inst, int32_t describe);
void item_param_finish(ITEM_PARAM* p);
int32_t item_feature_count(uint32_t handle, int32_t feature_id);
int32_t item_feature_sum(uint32_t handle, int32_t feature_id);
int32_t soubi_feature_count(const uint8_t* unit, int32_t feature_id);
int32_t soubi_feature_sum(const uint8_t* unit, int32_t feature_id);
int32_t item_forge_value(uint32_t handle);
int32_t item_forge_base(int32_t item_id);
int32_t item_forge_cap(int32_t item_id);
int32_t item_stat_order(int32_t i);
int32_t item_stat_order1(int32_t i);

int32_t item_weapon_category(int32_t item_id);
int32_t item_icon_category(int32_t item_id);
int32_t item_equip_slot(int32_t item_id);
int32_t item_rank_band(int32_t item_id);
int32_t item_sell_price(int32_t item_id);
int32_t item_buy_price(int32_t item_id);
uint32_t item_list_value(int32_t item_id);
uint32_t item_list_value_slot(int32_t item_id, int32_t n);
bool item_is_base(int32_t item_id);
bool item_is_stat_up(int32_t item_id);
int32_t item_best_stat(uint32_t handle);
int32_t item_best_stat_of_record(const uint8_t* inst);
int32_t item_stat_summary(int32_t item_id);

// Names in one static buffer.
const char* item_name(int32_t item_id);
// The icon character of an icon category (item_icon_category), empty outside the table.
const char* item_icon_text(int32_t icon);
const char* bag_item_name(uint32_t handle);
// The description line builder: five lines, a current line, a line limit and a width in double-byte
// characters.
constexpr size_t kItemTextLine = 320;
void item_text_add(const char* phrase);
bool item_text_line_full();
int32_t item_text_describe(uint32_t handle, int32_t width);
// Copies the lines into buffers of kItemTextLine bytes each (lines 4 and 5 are appended to line3 as far as it
// holds them); returns the number of lines.
int32_t item_text_describe_copy(uint32_t handle, int32_t width, char* line1, char* line2, char* line3);
// The built lines, for the screens that draw them directly.
const char* item_text_line(int32_t n);

void forge_preview_init();
void forge_preview_add(uint32_t material);
void forge_commit();
const ITEM_PARAM* forge_preview();
bool forge_can_separate(uint32_t handle);
uint32_t forge_separate(uint32_t handle);

// Result texts are appended to the caller's buffer, which holds kItemMessageCap bytes and starts empty.
constexpr size_t kItemMessageCap = 256;
int32_t item_stat_up_use(uint32_t handle, char* message);
int32_t item_use_stat_up(char* message);
int32_t item_use_field(int32_t item_id);
int32_t item_pick_random(int32_t lo, int32_t hi);
