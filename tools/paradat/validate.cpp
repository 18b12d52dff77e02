// What the game would read out of bounds or loop on, beyond the structure, and the records it cannot do without.
#include <set>
#include <string>

#include "data/para_check.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "tables.hpp"

namespace paradat {

namespace {

// Checks the values inside a table image once its structure is known to be sound. The structural
// check has to come first, because this reader takes counts and offsets straight from the bytes
// and tests no index itself. The tables are then walked one after another, and each broken rule
// becomes one line of text, so a single run reports many problems. References between tables are
// compared with the record counts of their targets. The walk over the lists also gathers the names
// that the last step compares with the names that must exist.
struct Image {
    const std::vector<uint8_t>& bytes;
    uint32_t count(uint32_t k) const { return plat::rd_u32(bytes.data(), para::count_word(k) * 4); }
    const uint8_t* rec(uint32_t k, uint32_t i) const {
        return bytes.data() + plat::rd_u32(bytes.data(), para::offset_word(k) * 4) + i * para::record_size(k);
    }
};

// Literals are compiled to CP932, as the tables hold them; messages go out as UTF-8.
std::string shown(const std::string& cp932) {
    return plat::cp932_to_utf8(cp932);
}

} // namespace

// A structural failure ends the check at once with the one reason from check_image; later failures
// are gathered and the walk goes on.
bool validate_image(const std::vector<uint8_t>& bytes, std::vector<std::string>& problems) {
    char why[160];
    if (!para::check_image(bytes.data(), static_cast<uint32_t>(bytes.size()), why, sizeof(why))) {
        problems.push_back(why);
        return false;
    }
    Image img{bytes};
    auto fail = [&](const std::string& s) { problems.push_back(s); };
    // Skill ids are tested against the fixed SKILL_COUNT, not the record count in the image; id 0
    // passes.
    auto skill_ok = [](uint32_t id) { return id < para::SKILL_COUNT; };

    for (uint32_t i = 0; i < img.count(para::TBL_SKILL); i++) {
        const uint8_t* r = img.rec(para::TBL_SKILL, i);
        // Both limits are inclusive: 4 passes and 5 is reported, 33 passes and 34 is reported.
        if (plat::rd_u32(r, SKL::OFF_RECALC_824) > 4) fail("skill " + std::to_string(i) + ": value at 824 above 4");
        if (plat::rd_u32(r, SKL::OFF_BONUS_STAT) > 33) fail("skill " + std::to_string(i) + ": bonus stat above 33");
    }
    for (uint32_t i = 0; i < img.count(para::TBL_ITEM); i++) {
        const uint8_t* r = img.rec(para::TBL_ITEM, i);
        std::string at = "item " + std::to_string(i) + ": ";
        // The resistance bytes are signed: 0x05 counts as a resistance, 0xFF reads as -1 and
        // counts as a weakness, and 0 counts as neither. Each side may reach 32 on its own.
        int pos = 0, neg = 0;
        for (uint32_t g = 0; g < ITEMD::RESIST_GROUPS; g++) {
            int8_t v = static_cast<int8_t>(r[ITEMD::OFF_RESIST + g]);
            pos += v > 0, neg += v < 0;
        }
        if (pos > 32 || neg > 32) fail(at + "more than 32 resistances or weaknesses");
        // A feature pair takes 8 bytes, and the skill id is the first 4 of them; the other half is
        // not checked here.
        for (uint32_t e = 0; e < ITEMD::FEATURE_PAIRS; e++)
            if (!skill_ok(plat::rd_u32(r, ITEMD::OFF_FEATURES + 8 * e))) fail(at + "feature skill out of range");
        if (r[ITEMD::OFF_SPECIAL_FEATURE] > 47) fail(at + "special feature above 47");
        if (r[ITEMD::OFF_CATEGORY] > 49) fail(at + "category above 49");
        if (r[ITEMD::OFF_TYPE] > 10) fail(at + "type above 10");
    }
    // Both counts are read before the kinds, whose records refer to learning sets and speech sets
    // by index.
    uint32_t learn_sets = img.count(para::TBL_SKILL_LEARN), serifu = img.count(para::TBL_SERIFU);
    for (uint32_t i = 0; i < img.count(para::TBL_KIND); i++) {
        const uint8_t* r = img.rec(para::TBL_KIND, i);
        std::string at = "kind " + std::to_string(i) + ": ";
        for (uint32_t s = 0; s < KIND::LEARN_SET_COUNT; s++) {
            uint32_t v = plat::rd_u16(r, KIND::OFF_LEARN_SETS + 2 * s);
            // Learning set 0 is accepted even if that table is empty; another number must be below
            // the record count. The speech set below has no such exception, so there 0 needs a
            // record too.
            if (v != 0 && v >= learn_sets) fail(at + "learning set " + std::to_string(v) + " has no record");
        }
        if (plat::rd_u16(r, KIND::OFF_SERIFU_SET) >= serifu) fail(at + "speech set has no record");
        for (uint32_t s = 0; s < 32; s++)
            if (plat::rd_i32(r, KIND::OFF_TEMPLATE + 4 * s) < 0) fail(at + "negative curve parameter");
        // Skill ids a new unit takes from its template, and its starting gear.
        for (uint32_t first : {KIND::TMPL_DW_FIRST_SKILLS, KIND::TMPL_DW_SPECIALS, KIND::TMPL_DW_LEARNABLE}) {
            // The learnable skills have a length of their own; the first skills and the specials
            // share TMPL_SPECIALS. The positions count 4-byte words from the start of the
            // template.
            uint32_t n = first == KIND::TMPL_DW_LEARNABLE ? KIND::TMPL_LEARNABLE : KIND::TMPL_SPECIALS;
            for (uint32_t d = first; d < first + n; d++)
                if (!skill_ok(plat::rd_u32(r, KIND::OFF_TEMPLATE + 4 * d))) fail(at + "template skill out of range");
        }
        // The special forms and extra skills the kind learns by level.
        for (uint32_t off : {KIND::OFF_SPECIAL_MOVES, KIND::OFF_EXTRA_SKILLS})
            for (uint32_t e = 0; e < KIND::SPECIAL_MOVE_COUNT; e++)
                if (!skill_ok(plat::rd_u16(r, off + 2 * e))) fail(at + "special or extra skill out of range");
        for (uint32_t e = 0; e < KIND::START_ITEM_COUNT; e++) {
            uint32_t item = plat::rd_u16(r, KIND::OFF_START_ITEMS + 2 * e);
            // Item 0 means an empty slot, so it is passed over before the type is compared.
            if (item == 0) continue;
            // The id is tested before the record is looked up, because rec would compute an
            // address for any index. The null pointer then lets one message cover both an unknown
            // item and a wrong type.
            const uint8_t* it = item < para::ITEM_COUNT ? img.rec(para::TBL_ITEM, item) : nullptr;
            // Slots count from 0 and item types from 1: slot 0 takes type 1, slot 1 takes type 2,
            // and so on.
            if (!it || it[ITEMD::OFF_TYPE] != e + 1)
                fail(at + "starting item " + std::to_string(item) + " does not fit slot " + std::to_string(e));
        }
    }
    // Filled by the list loop below and read only by the check of required names at the end, so
    // that check must stay after the loop.
    std::set<std::string> named;
    for (uint32_t i = 0; i < img.count(para::TBL_LIST); i++) {
        const uint8_t* r = img.rec(para::TBL_LIST, i);
        // The count is stored as a signed 16-bit number: 0xFFFF reads as -1, which is reported,
        // and the shop loop below then makes no pass.
        int16_t n = static_cast<int16_t>(plat::rd_u16(r, LIST::OFF_COUNT));
        std::string name = reinterpret_cast<const char*>(r + LIST::OFF_NAME);
        if (n < 0 || n > static_cast<int16_t>(LIST::ID_MAX)) fail("list " + std::to_string(i) + ": count out of range");
        // rfind with position 0 tests for a prefix only, so the numbered books all fall under this
        // rule. The comparison is on raw CP932 bytes, the same form the name has in the record.
        if (name.rfind("錬金レシピ", 0) == 0 && n > static_cast<int16_t>(LIST::ROW_MAX))
            fail("list " + std::to_string(i) + ": a recipe book holds at most 128 entries");
        // Lists of other types do not enter the set, so a list with the right name and the wrong
        // type still counts as absent below.
        if (plat::rd_u32(r, LIST::OFF_TYPE) == LIST::TYPE_NAMED) named.insert(name);
        if (name.rfind("店", 0) == 0)
            for (int e = 0; e < n; e++)
                if (plat::rd_u16(r, LIST::OFF_IDS + 2 * e) >= para::ITEM_COUNT)
                    fail("list " + std::to_string(i) + ": shop item id out of range");
    }
    for (uint32_t i = 0; i < learn_sets; i++) {
        const uint8_t* r = img.rec(para::TBL_SKILL_LEARN, i);
        uint32_t n = plat::rd_u32(r, SLEARN::OFF_COUNT);
        if (n > SLEARN::ENTRY_MAX) fail("learning set " + std::to_string(i) + ": more than 256 entries");
        // The second bound keeps the loop inside the entry array when the count itself is wrong:
        // with a count of 300 the error is reported once and 256 entries are still checked.
        for (uint32_t e = 0; e < n && e < SLEARN::ENTRY_MAX; e++)
            if (!skill_ok(plat::rd_u16(r, SLEARN::OFF_SKILLS + 2 * e)))
                fail("learning set " + std::to_string(i) + ": skill out of range");
    }
    for (uint32_t i = 0; i < img.count(para::TBL_KIND_GROUP); i++) {
        const uint8_t* r = img.rec(para::TBL_KIND_GROUP, i);
        uint32_t n = plat::rd_u32(r, KGROUP::OFF_SKILL_COUNT);
        if (plat::rd_u32(r, KGROUP::OFF_MEMBER_COUNT) > KGROUP::MEMBER_MAX)
            fail("kind group " + std::to_string(i) + ": more than 4 members");
        if (n > KGROUP::SKILL_MAX) fail("kind group " + std::to_string(i) + ": more than 256 skills");
        // As with the learning sets, a count that is too large is reported but never steers the
        // reads beyond SKILL_MAX.
        for (uint32_t e = 0; e < n && e < KGROUP::SKILL_MAX; e++)
            if (!skill_ok(plat::rd_u16(r, KGROUP::OFF_SKILLS + 2 * e)))
                fail("kind group " + std::to_string(i) + ": skill out of range");
    }
    for (uint32_t i = 0; i < img.count(para::TBL_STAGE); i++) {
        uint32_t map = plat::rd_u32(img.rec(para::TBL_STAGE, i), STAGEP::OFF_MAP_ID);
        // Map 0 is accepted even when the map table has no record; any other id must be below its
        // record count.
        if (map >= img.count(para::TBL_MAP) && map != 0) fail("stage " + std::to_string(i) + ": map has no record");
    }
    // The run tables redraw from the values of pick records 240-269 until they find an unused one: they need
    // at least three different ones.
    if (img.count(para::TBL_PICK) < 281) {
        // This branch also keeps the reads of records 240-269 below from running on a shorter
        // table.
        fail("pick table: 281 records needed");
    } else {
        // Zeros are skipped and the set drops repeats, with the sign kept: the values 5, 5, -5 and
        // 0 give two different ones, which is too few.
        std::set<int16_t> values;
        for (uint32_t i = 240; i < 270; i++)
            for (int n = 0; n < 2; n++)
                if (int16_t v =
                        static_cast<int16_t>(plat::rd_u16(img.rec(para::TBL_PICK, i), PICK::OFF_VALUES + 2 * n)))
                    values.insert(v);
        if (values.size() < 3) fail("pick records 240-269: fewer than three different values");
    }
    // A run of item ids, both ends included, with the item type they must have.
    struct Need {
        int32_t lo, hi;
        int type; // -1: any
    };
    // A row such as {2221, 2227, 7} asks for seven items, all of type 7; a type of -1 asks only
    // that the item has a name.
    const Need items[] = {{577, 577, 1},    {1074, 1074, 2},  {1185, 1185, 3},  {1424, 1424, 4},  {1889, 1889, 6},
                          {2303, 2303, 6},  {2399, 2399, -1}, {2221, 2227, 7},  {2248, 2248, 7},  {1856, 1879, -1},
                          {1902, 1902, -1}, {1961, 1962, -1}, {2337, 2337, -1}, {2354, 2361, -1}, {1746, 1746, -1}};
    for (const Need& n : items)
        for (int32_t id = n.lo; id <= n.hi; id++) {
            const uint8_t* r = img.rec(para::TBL_ITEM, id);
            // A first name byte of 0 marks a record as absent. The type is compared only for a
            // record that has a name, so an item gives at most one message.
            if (!r[ITEMD::OFF_NAME])
                fail("item " + std::to_string(id) + " is needed");
            else if (n.type >= 0 && r[ITEMD::OFF_TYPE] != n.type)
                fail("item " + std::to_string(id) + " needs type " + std::to_string(n.type));
        }
    for (int32_t id : {1, 37, 40, 41})
        if (!img.rec(para::TBL_SKILL, id)[SKL::OFF_NAME]) fail("skill " + std::to_string(id) + " is needed");
    if (!img.rec(para::TBL_KIND, 8)[KIND::OFF_NAME]) fail("kind 8 (the hero) is needed");
    std::vector<std::string> lists = {"錬金オンリー",   "ドロップオンリー", "唯一品",       "素材オンリー",
                                      "アクセドロップ", "レアドロップ",     "素材ドロップ", "Ｈ回数アイテム",
                                      "大事なのもの",   "試練リスト",       "ボーナス"};
    // Full-width digits, as the list names are written; the last four entries are two characters
    // long. The shops use all thirteen and the recipe books the first five.
    const char* digits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "１１", "１２", "１３"};
    for (int i = 0; i < 13; i++) lists.push_back(std::string("店") + digits[i]);
    for (int i = 0; i < 5; i++) lists.push_back(std::string("錬金レシピ") + digits[i]);
    // The names are looked up as CP932 bytes and converted only for the message.
    for (const std::string& l : lists)
        if (!named.count(l)) fail("named list " + shown(l) + " (type 3) is needed");
    // The vector is not cleared on entry, so messages already in it when the call starts also make
    // the result false.
    return problems.empty();
}

} // namespace paradat
