/*
 * Describes how the bytes of master-data records map to named columns, as data that the table
 * reader and writer walk through instead of code per table. table_defs holds one definition per
 * table, with its directory number and its fields; type_size and the two counts of a field turn an
 * entry into byte positions. Building looks a column up by its name and writes at the field's
 * offset, while dumping goes through the fields in the order given here. The definitions do not
 * change once they are built.
 */
#include "fields.hpp"

namespace paradat {

// Bytes of one element, which is also the step from one array value to the next: the third i16 of
// a field lies at off + 4. Text counts as 1 because its length is given in bytes. put_number picks
// the width of its write by this size, so too large a value here would overwrite neighbouring
// bytes.
uint32_t type_size(Type t) {
    switch (t) {
    case Type::u8:
    case Type::i8:
    case Type::text:
        return 1;
    case Type::u16:
    case Type::i16:
        return 2;
    // u32 and i32 end up here. A type added to the enum would also get 4 bytes unless it has a
    // case of its own, and the default branches of put_number and field_cell would take it for an
    // i32.
    default:
        return 4;
    }
}

// For text, count is the length of one string and texts the number of them, so the two are
// multiplied; for numbers count is the array length and texts plays no part. "tmpl" with 90 i32
// gives 4 * 90 = 360 bytes, "weapon_mask" with 8 u8 gives 8. The offset plus this size has to stay
// within the record, as put_field writes by offset and is not told the record's size.
uint32_t field_bytes(const Field& f) {
    return f.type == Type::text ? f.count * f.texts : type_size(f.type) * f.count;
}

// The list is built on the first call and lives until the program ends, so references and pointers
// into it, such as those table_def returns, stay valid. The order of the tables does not shape the
// image, because build_image hands the builder only counts stored under k. The order of the fields
// sets the column order of a dump.
const std::vector<TableDef>& table_defs() {
    using T = Type;
    // Fields may overlap. "stats" starts 4 * 20 = 80 bytes into the template and covers 18 dwords,
    // bytes 80 to 151, which lie inside the 360 bytes of "tmpl"; if a row fills both columns, the
    // one further right is written last and wins. "tmpl2" begins at byte 368, so bytes 360 to 367
    // belong to neither wide column. Likewise "pairs" covers 32 bytes from the place where
    // "bonus_stat" begins.
    static const std::vector<TableDef> defs = {
        {"skill",
         para::TBL_SKILL,
         {{"name", SKL::OFF_NAME, T::text, SKL::NAME_LEN},
          {"desc", SKL::OFF_DESC, T::text, SKL::DESC_LEN},
          {"type", SKL::OFF_TYPE, T::u8},
          {"weapon_req", SKL::OFF_WEAPON_REQ, T::u8},
          {"courage_cost", SKL::OFF_COURAGE_COST, T::u8},
          {"values", SKL::OFF_VALUE_MIN, T::i32, 3},
          {"value_c", SKL::OFF_VALUE_C, T::i32},
          {"stat_index", SKL::OFF_STAT_INDEX, T::i32},
          {"power_kind", SKL::OFF_POWER_KIND, T::i32},
          {"state_chance", SKL::OFF_STATE_CHANCE, T::i32},
          {"state_chance_alt", SKL::OFF_STATE_CHANCE_ALT, T::i32},
          {"user_rate", SKL::OFF_USES_USER_RATE, T::i32},
          {"mp_cost", SKL::OFF_MP_COST, T::i32},
          {"power_pct", SKL::OFF_POWER_PCT, T::i32},
          {"power_add", SKL::OFF_POWER_ADD, T::i32},
          {"watch_chance", SKL::OFF_WATCH_CHANCE, T::i32},
          {"damage_pct", SKL::OFF_DAMAGE_PCT, T::i32},
          {"level_power", SKL::OFF_LEVEL_POWER, T::i32},
          {"call_add", SKL::OFF_CALL_ADD, T::i32},
          {"hit_mod", SKL::OFF_HIT_MOD, T::i32},
          {"state_base", SKL::OFF_STATE_BASE, T::i32},
          {"v768", SKL::OFF_RECALC_768, T::i32},
          {"learn_level", SKL::OFF_LEARN_LEVEL, T::u8},
          {"class", SKL::OFF_CLASS, T::u8},
          {"target_kind", SKL::OFF_TARGET_KIND, T::u8},
          {"sfx_kind", SKL::OFF_SFX_KIND, T::u8},
          {"value_e", SKL::OFF_VALUE_E, T::i32},
          {"area_kind", SKL::OFF_AREA_KIND, T::i32},
          {"range", SKL::OFF_RANGE, T::i32},
          {"value_d", SKL::OFF_VALUE_D, T::i32},
          {"v824", SKL::OFF_RECALC_824, T::i32},
          {"bonus_stat", SKL::OFF_BONUS_STAT, T::i32},
          {"bonus_value", SKL::OFF_BONUS_VALUE, T::i32},
          {"pairs", SKL::OFF_BONUS_STAT, T::i32, 8}}}, // up to four {bonus stat, percent}, count at 824
        {"kind",
         para::TBL_KIND,
         {{"name", KIND::OFF_NAME, T::text, KIND::NAME_LEN},
          {"class", KIND::OFF_CLASS, T::u8},
          {"byte29", KIND::OFF_BYTE29, T::u8},
          {"byte30", KIND::OFF_BYTE30, T::u8},
          {"rank", KIND::OFF_RANK, T::u8},
          {"breedable", KIND::OFF_BREEDABLE, T::u8},
          {"alias_count", KIND::OFF_ALIAS_COUNT, T::u32},
          {"aliases", KIND::OFF_ALIASES, T::text, KIND::ALIAS_LEN, KIND::ALIAS_MAX},
          {"natural_job", KIND::OFF_NATURAL_JOB, T::u8},
          {"learn_sets", KIND::OFF_LEARN_SETS, T::u16, KIND::LEARN_SET_COUNT},
          {"special_moves", KIND::OFF_SPECIAL_MOVES, T::i16, KIND::SPECIAL_MOVE_COUNT},
          {"extras", KIND::OFF_EXTRA_SKILLS, T::i16, KIND::SPECIAL_MOVE_COUNT},
          {"shop_weapon", KIND::OFF_SHOP_WEAPON_CATEGORY, T::u8},
          {"serifu", KIND::OFF_SERIFU_SET, T::u16},
          {"item_mask_bit", KIND::OFF_ITEM_MASK_BIT, T::u16},
          {"weapon_mask", KIND::OFF_WEAPON_MASK, T::u8, 8},
          {"start_items", KIND::OFF_START_ITEMS, T::u16, KIND::START_ITEM_COUNT},
          {"tmpl", KIND::OFF_TEMPLATE, T::i32, 90},
          // Named parts of the template (dword numbers), over what "tmpl" holds.
          {"curve", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_CURVE, T::i32, 10},
          {"base", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_BASE, T::i32, 10},
          {"stats", KIND::OFF_TEMPLATE + 4 * 20, T::i32, 18}, // dwords 20-37: the other stats' bases
          {"first_skills", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_FIRST_SKILLS, T::i32, KIND::TMPL_FIRST_SKILLS},
          {"cost", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_COST, T::i32, 2},
          {"accessories", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_ACCESSORY, T::i32, 2},
          {"move_class", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_MOVE_CLASS, T::i32},
          {"rewards", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_REWARD_EXP, T::i32, 2},
          {"specials", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_SPECIALS, T::i32, KIND::TMPL_SPECIALS},
          {"learnable", KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_LEARNABLE, T::i32, KIND::TMPL_LEARNABLE},
          {"tavern_tier", KIND::OFF_TEMPLATE + KIND::TMPL_OFF_TAVERN_TIER, T::u8},
          {"tavern_offer", KIND::OFF_TEMPLATE + KIND::TMPL_OFF_TAVERN_OFFERABLE, T::u8},
          {"tavern_days", KIND::OFF_TEMPLATE + KIND::TMPL_OFF_TAVERN_DAYS, T::u8},
          {"hire_base", KIND::OFF_TEMPLATE + KIND::TMPL_OFF_HIRE_BASE, T::u16},
          {"hire_per_level", KIND::OFF_TEMPLATE + KIND::TMPL_OFF_HIRE_PER_LEVEL, T::u16},
          {"tmpl2", KIND::OFF_TEMPLATE + 368, T::i32, 106}}},
        {"map2",
         para::TBL_MAP2,
         {{"type", MAP2::OFF_TYPE, T::i32},
          {"area_count", MAP2::OFF_AREA_COUNT, T::i32},
          {"move", MAP2::OFF_MOVE, T::i32},
          {"turns", MAP2::OFF_TURNS, T::i32},
          {"level", MAP2::OFF_LEVEL, T::i32},
          {"v192", MAP2::OFF_192, T::i32},
          {"v196", MAP2::OFF_196, T::i32},
          {"ally_count", MAP2::OFF_ALLY_COUNT, T::i32}}},
        {"serifu", para::TBL_SERIFU, {{"lines", SERIFU::OFF_LINES, T::text, SERIFU::LINE_LEN, SERIFU::LINE_COUNT}}},
        {"item",
         para::TBL_ITEM,
         {{"name", ITEMD::OFF_NAME, T::text, ITEMD::NAME_LEN},
          {"desc", ITEMD::OFF_DESC, T::text, ITEMD::DESC_LEN},
          {"strength", ITEMD::OFF_DEFAULT_STRENGTH, T::i16},
          {"type", ITEMD::OFF_TYPE, T::u8},
          {"category", ITEMD::OFF_CATEGORY, T::u8},
          {"equip_rule", ITEMD::OFF_EQUIP_RULE, T::u8},
          {"equip_mask", ITEMD::OFF_EQUIP_MASK, T::u8, 8},
          {"effect472", ITEMD::OFF_EFFECT_472, T::i32},
          {"abilities", ITEMD::OFF_EFFECT_472 + 4, T::i32, 8},
          {"acc_values", ITEMD::OFF_ACCESSORY_VALUES, T::i16, ITEMD::ACCESSORY_VALUE_COUNT},
          {"resist", ITEMD::OFF_RESIST, T::i8, ITEMD::RESIST_GROUPS},
          {"flags", ITEMD::OFF_EVASION, T::i8, 3},
          {"special", ITEMD::OFF_SPECIAL_FEATURE, T::u8},
          {"rank_band", ITEMD::OFF_RANK_BAND, T::u8},
          {"forge_base", ITEMD::OFF_FORGE_BASE, T::i32},
          {"forge_cap", ITEMD::OFF_FORGE_CAP, T::i32},
          {"buy", ITEMD::OFF_BUY_PRICE, T::i32},
          {"sell", ITEMD::OFF_SELL_PRICE, T::i32},
          {"list_value", ITEMD::OFF_LIST_VALUE, T::u16},
          {"list_value_slot", ITEMD::OFF_LIST_VALUE_SLOT, T::u16, 7},
          {"list_fallback", ITEMD::OFF_LIST_VALUE_FALLBACK, T::u16},
          {"features", ITEMD::OFF_FEATURES, T::i32, 2 * ITEMD::FEATURE_PAIRS},
          {"bonus", ITEMD::OFF_STAT_BONUS, T::i16, ITEMD::STAT_COUNT},
          {"reduce", ITEMD::OFF_STAT_REDUCE, T::i16, ITEMD::STAT_COUNT},
          {"second", ITEMD::OFF_STAT_SECOND, T::i16, ITEMD::STAT_COUNT}}},
        {"list",
         para::TBL_LIST,
         {{"count", LIST::OFF_COUNT, T::i16},
          {"type", LIST::OFF_TYPE, T::u32},
          {"name", LIST::OFF_NAME, T::text, LIST::NAME_LEN},
          {"ids", LIST::OFF_IDS, T::u16, LIST::ID_MAX},
          {"rows", LIST::OFF_ROWS, T::u32, LIST::ROW_MAX * 4}}},
        {"skill_learn",
         para::TBL_SKILL_LEARN,
         {{"count", SLEARN::OFF_COUNT, T::u32},
          {"levels", SLEARN::OFF_LEVELS, T::u8, SLEARN::ENTRY_MAX},
          {"skills", SLEARN::OFF_SKILLS, T::u16, SLEARN::ENTRY_MAX}}},
        {"kind_group",
         para::TBL_KIND_GROUP,
         {{"skill_count", KGROUP::OFF_SKILL_COUNT, T::u32},
          {"member_count", KGROUP::OFF_MEMBER_COUNT, T::u32},
          {"members", KGROUP::OFF_MEMBERS, T::u32, KGROUP::MEMBER_MAX},
          {"levels_upto", KGROUP::OFF_LEVELS_UPTO, T::u8, KGROUP::OFF_LEVELS_EXACT - KGROUP::OFF_LEVELS_UPTO},
          {"levels_exact", KGROUP::OFF_LEVELS_EXACT, T::u8, KGROUP::SKILL_MAX},
          {"skills", KGROUP::OFF_SKILLS, T::u16, KGROUP::SKILL_MAX}}},
        {"zukan", para::TBL_ZUKAN, {{"kind", ZUKAN::OFF_KIND, T::u32}}},
        {"map", para::TBL_MAP, {{"kind", MAPP::OFF_KIND, T::i32}, {"layers", MAPP::OFF_LAYERS, T::i32, 2}}},
        {"stage",
         para::TBL_STAGE,
         {{"map_id", STAGEP::OFF_MAP_ID, T::i32}, {"generated_ok", STAGEP::OFF_GENERATED_OK, T::i32}}},
        {"quest",
         para::TBL_QUEST,
         {{"level", QUESTP::OFF_LEVEL, T::i32},
          {"stage_copy", QUESTP::OFF_STAGE_COPY, T::i32},
          {"offer_any", QUESTP::OFF_OFFER_ANY, T::i32},
          {"stage", QUESTP::OFF_STAGE, T::i32},
          {"place", QUESTP::OFF_PLACE, T::i32},
          {"client", QUESTP::OFF_CLIENT, T::i32},
          {"boss_kind", QUESTP::OFF_BOSS_KIND, T::i32},
          {"kind", QUESTP::OFF_KIND, T::i32},
          {"reward_kind", QUESTP::OFF_REWARD_KIND, T::i32},
          {"boss_item", QUESTP::OFF_BOSS_ITEM, T::i32},
          {"reward_item", QUESTP::OFF_REWARD_ITEM, T::i32},
          {"reward_gold", QUESTP::OFF_REWARD_GOLD, T::i32},
          {"event_accept", QUESTP::OFF_EVENT_ACCEPT, T::i32},
          {"event_win", QUESTP::OFF_EVENT_WIN, T::i32},
          {"enemy_count", QUESTP::OFF_ENEMY_COUNT, T::i32},
          {"max_sortie", QUESTP::OFF_MAX_SORTIE, T::i32},
          {"area", QUESTP::OFF_AREA, T::i32},
          {"title", QUESTP::OFF_TITLE, T::text, QUESTP::TITLE_LEN}}},
        {"pick", para::TBL_PICK, {{"values", PICK::OFF_VALUES, T::i16, PICK::VALUE_COUNT}}},
    };
    // A field's name is the heading in the .tsv: renaming one here makes build_image refuse tables
    // that still use the old heading. Two fields of one table must not share a name, since the
    // lookup there settles on the last match. An entry that gives no count gets 1 from the
    // struct's defaults.
    return defs;
}

// Finds a definition by the table's file name without folder or extension, compared exactly:
// "skill" is found, "skill.tsv" is not.
const TableDef* table_def(const std::string& file) {
    for (const TableDef& d : table_defs())
        if (file == d.file) return &d;
    // Null tells the caller that no table has this name, so the result needs a test before use.
    return nullptr;
}

} // namespace paradat
