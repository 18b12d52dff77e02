// Display names, description lines and bonus texts of skills.
#include <cstring>

#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

// Name prefix by required weapon category; the two-byte codes are icons of the game's bitmap font.
constexpr const char* kWeaponPrefix[48] = {
    "",         "\x87\x40", "\x87\x41", "\x87\x41", "\x87\x41", "\x87\x42", "\x87\x42", "\x87\x43",
    "\x87\x44", "\x87\x45", "\x87\x46", "\x87\x47", "\x87\x48", "\x87\x48", "\x87\x49", "\x87\x4A",
    "\x87\x4B", "\x87\x4C", "\x87\x4D", "\x87\x52", "服",       "ロ",       "マ",       "\x87\x51",
    "\x87\x51", "\x87\x51", "\x87\x51", "服",       "服",       "\x87\x4F", "\x87\x4F", "\x87\x4F",
    "\x87\x4F", "飾",       "帽",       "\x87\x50", "\x87\x50", "\x87\x50", "\x87\x50", "装",
    "道",       "大",       "素材",     "斬撃",     "体技",     "盾",       "\x87\x4E", "息"};

constexpr const char* kBonusLabels[34] = {
    "なし", "ＨＰ",       "ＭＰ",     "攻撃",   "守備", "攻魔",   "回魔",       "魔防",     "素早",
    "器用", "魅力",       "移動",     "物射",   "魔射", "命中",   "回避",       "復活",     "会心",
    "暴走", "ふっとばし", "効果拡大", "再行動", "反撃", "追撃",   "カウンター", "ガード率", "痛恨ガード率",
    "援護", "",           "炎息系",   "氷息系", "雷系", "大地系", "攻撃呪文"};

// Results are returned in these shared buffers and last until the next call that fills the same
// one; copy a text that must be kept. The name with value has its own buffer because it is built
// from the content of name_buf.
char name_buf[64];
char name_value_buf[96];
char bonus_buf[96];

// Appends as much of the text as fits and keeps one byte for the terminator. The limit counts
// bytes, and a full buffer is left alone.
void cat_bounded(char* buf, size_t cap, const char* text) {
    size_t len = std::strlen(buf);
    if (len + 1 >= cap) return;
    std::strncat(buf, text, cap - len - 1);
}

// The byte length of the first chars double-byte characters of text (a half-width byte counts as half),
// never cutting a double-byte character in two.
size_t span_of(const char* text, int32_t chars) {
    size_t limit = chars > 0 ? 2 * static_cast<size_t>(chars) : 0;
    size_t i = 0;
    while (text[i]) {
        // A lead byte right before the terminator counts as one byte, so the step cannot jump over
        // the end of the text.
        size_t step = plat::sjis_lead(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
        // With three characters the limit is 6 bytes: after a double, a half-width and another
        // double (5 bytes), a further double would reach 7 and is left out.
        if (i + step > limit) break;
        i += step;
    }
    return i;
}

} // namespace

const char* skl_name(int32_t id) {
    std::memset(name_buf, 0, sizeof(name_buf));
    const uint8_t* r = skl_data_get(id);
    if (!r) return nullptr;
    const char* plain = reinterpret_cast<const char*>(r + SKL::OFF_NAME);
    int32_t req = r[SKL::OFF_WEAPON_REQ];
    // Just one prefix is used: the star of a special move wins over the weapon icon, and that over
    // the icon for type 9. A requirement of 48 or more has no table entry and falls through to the
    // type test.
    if (skl_is_hissatsu(id))
        cat_bounded(name_buf, sizeof(name_buf), "★");
    else if (req != 0 && req < 48)
        cat_bounded(name_buf, sizeof(name_buf), kWeaponPrefix[req]);
    else if (r[SKL::OFF_TYPE] == 9)
        cat_bounded(name_buf, sizeof(name_buf), "\x87\x52");
    cat_bounded(name_buf, sizeof(name_buf), plain);
    return name_buf;
}

const char* skl_name_fwd(int32_t id) {
    return skl_name(id);
}

// A value of 0 adds no suffix. Without a record the text holds the value part alone, so the result
// is not null.
const char* skl_name_with_value(int32_t id, int32_t value) {
    name_value_buf[0] = 0;
    const char* name = skl_name(id);
    if (name) cat_bounded(name_value_buf, sizeof(name_value_buf), name);
    if (value != 0) {
        cat_bounded(name_value_buf, sizeof(name_value_buf), "＋");
        char num[48] = "";
        sjis_cat_num(num, value, 0);
        cat_bounded(name_value_buf, sizeof(name_value_buf), num);
        if ((id >= 1058 && id <= 1067) || id == 1173 || id == 1174)
            cat_bounded(name_value_buf, sizeof(name_value_buf), "％");
    }
    return name_value_buf;
}

// Any buffer may be null; its line is still measured and counted. With n = 10, a text of 25
// double-byte characters gives lines of 10, 10 and 5 and returns 3. Text beyond the third line is
// dropped.
int32_t skl_desc_lines(int32_t id, int32_t n, char* line1, char* line2, char* line3) {
    char* lines[3] = {line1, line2, line3};
    for (char* l : lines)
        if (l) l[0] = 0;
    const char* text = skl_desc(id);
    if (!text) return 1;
    int32_t used = 1;
    for (int i = 0; i < 3; i++) {
        size_t len = span_of(text, n);
        if (lines[i]) {
            std::memcpy(lines[i], text, len);
            lines[i][len] = 0;
        }
        text += len;
        // A zero length, as with n of 0 or less, must also end the loop, since the text would not
        // advance.
        if (!*text || len == 0) break;
        if (i < 2) used = i + 2;
    }
    return used;
}

const char* skl_bonus_text_of(int32_t stat, int32_t value, int32_t id) {
    bonus_buf[0] = 0;
    if (stat == 0 && value == 0) {
        cat_bounded(bonus_buf, sizeof(bonus_buf), "特になし");
        return bonus_buf;
    }
    if (stat >= 0 && stat < 34) cat_bounded(bonus_buf, sizeof(bonus_buf), kBonusLabels[stat]);
    cat_bounded(bonus_buf, sizeof(bonus_buf), "＋");
    char num[48] = "";
    // A special move shows twice the stored bonus, so 15 appears as 30. The doubling is done in 64
    // bits so that it cannot overflow.
    int64_t shown = skl_is_hissatsu(id) ? static_cast<int64_t>(value) * 2 : value;
    sjis_cat_num64(num, shown, 0);
    cat_bounded(bonus_buf, sizeof(bonus_buf), num);
    cat_bounded(bonus_buf, sizeof(bonus_buf), "％");
    return bonus_buf;
}

const char* skl_bonus_text() {
    int32_t id = static_cast<int32_t>(skill_sel_id);
    const uint8_t* r = skl_data_get(id);
    if (!r) {
        bonus_buf[0] = 0;
        return bonus_buf;
    }
    return skl_bonus_text_of(plat::rd_i32(r, SKL::OFF_BONUS_STAT), plat::rd_i32(r, SKL::OFF_BONUS_VALUE), id);
}

// Compares display names, so the text must include the prefix skl_name adds. The first match wins,
// and 0 means either id 0 or no match. Each step refills name_buf, so the text must not be a
// pointer returned by skl_name.
int32_t skl_find_by_name(const char* text) {
    if (!text) return 0;
    for (int32_t id = 0; id <= kSkillIdMax; id++) {
        const char* name = skl_name(id);
        if (name && std::strcmp(name, text) == 0) return id;
    }
    return 0;
}
