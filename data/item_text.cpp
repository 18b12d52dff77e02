// Item names with icons, forge marks and stars, and the wrapped description lines of the equipment screens.
#include <cstdlib>
#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

// Turns item ids and bag handles into display text kept in two file-wide buffers: name_buf for a
// name with its icon, forge count and stars, and text for the wrapped description.
// item_text_describe clears text, walks the item's computed parameters and hands one phrase at a
// time to item_text_add, which decides where lines break. item_text_line and
// item_text_describe_copy then read the finished lines, so a describe call has to come first.
constexpr const char* kIcons[50] = {
    "",         "\x87\x40", "\x87\x41", "\x87\x41", "\x87\x41", "\x87\x42", "\x87\x42", "\x87\x43", "\x87\x44",
    "\x87\x45", "\x87\x46", "\x87\x47", "\x87\x48", "\x87\x48", "\x87\x49", "\x87\x4A", "\x87\x4B", "\x87\x4C",
    "\x87\x4D", "\x87\x52", "\x87\x5F", "\x87\x60", "\x87\x61", "\x87\x62", "\x87\x51", "\x87\x51", "\x87\x51",
    "\x87\x63", "\x87\x64", "\x87\x65", "\x87\x4F", "\x87\x4F", "\x87\x4F", "\x87\x66", "\x87\x67", "\x87\x68",
    "\x87\x50", "\x87\x50", "\x87\x50", "\x87\x69", "\x87\x6A", "\x87\x6B", "\x87\x6C", "斬撃",     "体技",
    "盾",       "\x87\x4E", "息",       "\x87\x6D", "\x87\x6D"};
constexpr int kIconBase = 49;

// Indexed by the same k as the SHOWN_BONUS and SHOWN_SECOND values, so the order has to follow the
// stat ids.
constexpr const char* kStatLabels[kStatIds] = {
    "ＨＰ",       "ＭＰ",           "攻撃",     "守備",         "攻魔",     "回魔",   "魔防", "素早",
    "器用",       "魅力",           "移動",     "物射程",       "魔射程",   "回射程", "命中", "回避",
    "復活",       "会心",           "暴走",     "ふっとばし",   "効果拡大", "再行動", "反撃", "追撃",
    "カウンター", "魔法カウンター", "ガード率", "痛恨ガード率", "",         "援護",   ""};

// Groups 6-15, 26-29 and 32 are spells of the game's world.
constexpr const char* kResistLabels[35] = {
    "",         "炎息系",   "氷息系",   "雷系",     "大地系",   "攻撃呪文", "火の呪文", "氷の呪文", "風の呪文",
    "土の呪文", "光の呪文", "闇の呪文", "雷の呪文", "爆の呪文", "水の呪文", "星の呪文", "即死",     "眠り",
    "混乱",     "麻痺",     "毒",       "幻影",     "踊り",     "休み",     "魅力",     "強打撃",   "魔封じ",
    "守り崩し", "速さ下げ", "力下げ",   "ＭＰ吸収", "魅力\t",   "呪文消し", "",         ""};

// Features 9-15 (bonus damage against families) and 39 are of the game's world.
constexpr const char* kFeatureLabels[48] = {
    "なし",         "２回全部",     "会心ミス",         "混乱攻撃",       "即死攻撃",       "眠り攻撃",
    "マヒ攻撃",     "毒攻撃",       "猛毒攻撃",         "竜系＋１",       "獣系＋１",       "鳥系＋１",
    "虫系＋１",     "草系＋１",     "霊系＋１",         "魔系＋１",       "人間男",         "人間女",
    "メタル系＋１", "ＭＰ吸収",     "消費ＭＰ１／２",   "消費ＭＰ３／４", "歩きＨＰ回復",   "歩きＭＰ回復",
    "攻撃ＨＰ回復", "攻撃ＭＰ回復", "ターンＨＰ回復",   "ターンＭＰ回復", "物理攻撃反射",   "もろは",
    "ほしふる",     "しあわせ",     "やまびこ",         "２回剣技",       "２回体技",       "２回攻撃",
    "２回ＳＰ",     "杖ＭＰ回復",   "オリハルコン",     "常時反射",       "魔法改心プラス", "アタリ牌",
    "牌透視",       "魅力",         "エンカウントなし", "浮遊",           "スカウトアップ", "47"};

// Shared by item_name and bag_item_name: a caller that needs two names at once must copy the first
// before asking for the second.
char name_buf[128];

// cur is the line being filled and width counts double-byte characters, so a line holds twice that
// in bytes. limit stays at 3, so wrapping stops at line[2].
struct TextLines {
    char line[5][kItemTextLine];
    int32_t cur = 0, limit = 3, width = 0;
} text;

// Needs a terminated string in buf, since the append starts at its end. Whatever exceeds cap, less
// one byte for the NUL, is dropped silently.
void cat(char* buf, size_t cap, const char* s) {
    size_t len = std::strlen(buf);
    if (len + 1 < cap) std::strncat(buf, s, cap - len - 1);
}

// Starts name_buf afresh, so suffixes must be added afterwards. An id without a record leaves it
// empty; an icon category outside 0-49 only loses the icon.
void name_into(int32_t item_id) {
    name_buf[0] = 0;
    const uint8_t* r = item_data_get(item_id);
    if (!r) return;
    int32_t icon = item_is_base(item_id) ? kIconBase : item_icon_category(item_id);
    if (icon >= 0 && icon < 50) cat(name_buf, sizeof(name_buf), kIcons[icon]);
    cat(name_buf, sizeof(name_buf), reinterpret_cast<const char*>(r + ITEMD::OFF_NAME));
}

// Byte length of the leading part of s that fits in chars double-byte characters, whole characters only.
size_t fit_bytes(const char* s, size_t chars) {
    size_t limit = 2 * chars, i = 0;
    while (s[i]) {
        // A lead byte counts as two only when another byte follows, so a string ending in
        // mid-character cannot carry i past the NUL.
        size_t step = plat::sjis_lead(static_cast<unsigned char>(s[i])) && s[i + 1] ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i;
}

bool next_line_allowed() {
    return text.cur + 1 < text.limit && text.cur + 1 < 5;
}

// The sign is written apart from the digits, so the value is made absolute, widened first because
// the lowest int32_t has no positive counterpart in 32 bits. negative_sign forces the minus for
// values stored as positive amounts.
void signed_phrase(char* out, size_t cap, const char* label, int32_t value, bool negative_sign, bool percent) {
    out[0] = 0;
    cat(out, cap, label);
    cat(out, cap, negative_sign || value < 0 ? "－" : "＋");
    char num[48] = "";
    sjis_cat_num64(num, std::llabs(static_cast<long long>(value)), 0);
    cat(out, cap, num);
    if (percent) cat(out, cap, "％");
}

} // namespace

const char* item_name(int32_t item_id) {
    name_into(item_id);
    return name_buf;
}

// Points at constant text, so unlike a name it survives later calls.
const char* item_icon_text(int32_t icon) {
    return icon >= 0 && icon < 50 ? kIcons[icon] : "";
}

// Handle 0 means an empty equipment slot, a handle that does not resolve gives an empty string,
// and an instance holding kItemNone is the entry for taking equipment off. The result is never
// null.
const char* bag_item_name(uint32_t handle) {
    if (handle == 0) {
        std::strcpy(name_buf, "　そうびなし");
        return name_buf;
    }
    const uint8_t* inst = bag_handle_resolve(handle);
    if (!inst) {
        name_buf[0] = 0;
        return name_buf;
    }
    int32_t id = inst_item_id(inst);
    if (id == kItemNone) {
        std::strcpy(name_buf, "　はずす");
        return name_buf;
    }
    uint8_t forged = inst[IINST::OFF_FORGE_COUNT];
    uint32_t stars = (plat::rd_u16(inst, IINST::OFF_FORGE) & IINST::FORGE_STAR_MASK) >> IINST::FORGE_STAR_SHIFT;
    name_into(id);
    // A forge count of 2 with three stars adds ＋, the 2 and ★★★; a count of 0 adds no ＋, but stars
    // are still shown.
    if (forged) {
        cat(name_buf, sizeof(name_buf), "＋");
        char num[48] = "";
        sjis_cat_num(num, forged, 0);
        cat(name_buf, sizeof(name_buf), num);
    }
    for (uint32_t i = 0; i < stars; i++) cat(name_buf, sizeof(name_buf), "★");
    return name_buf;
}

// Tells whether a separator would be out of place: an empty line counts as full because nothing on
// it needs separating.
bool item_text_line_full() {
    size_t len = std::strlen(text.line[text.cur]);
    return len == 0 || len >= 2 * static_cast<size_t>(text.width);
}

// Breaks before the phrase if it would overflow a line at least half full, otherwise appends it
// and cuts at the width. With width 20 (40 bytes) and double-byte text, a 16-byte phrase after 30
// bytes moves down whole, while a 36-byte phrase after 10 bytes is split, 6 bytes going to the
// next line.
void item_text_add(const char* phrase) {
    size_t width = 2 * static_cast<size_t>(text.width > 0 ? text.width : 0);
    char* line = text.line[text.cur];
    size_t len = std::strlen(line), add = std::strlen(phrase);
    if (len + add > width && next_line_allowed() && width - std::min(len, width) <= width / 2) {
        text.cur++;
        line = text.line[text.cur];
        len = std::strlen(line);
    }
    cat(line, kItemTextLine, phrase);
    len = std::strlen(line);
    // The last permitted line is not cut at the width. A line filled exactly still moves on,
    // leaving cur on an empty line.
    if (!next_line_allowed() || len < width) return;
    size_t cut = fit_bytes(line, width / 2);
    text.cur++;
    if (len > cut) {
        char rest[kItemTextLine];
        // Copied before the cut, because the NUL written there replaces the first byte of the
        // rest.
        std::strcpy(rest, line + cut);
        line[cut] = 0;
        cat(rest, sizeof(rest), text.line[text.cur]);
        std::strcpy(text.line[text.cur], rest);
    }
}

// Returns the number of lines used, 0 when the handle does not resolve. Resistances and weaknesses
// are joined only while neighbouring entries have equal values, so the order of those lists shapes
// the text.
int32_t item_text_describe(uint32_t handle, int32_t width) {
    // Zeroes all five lines too, so nothing of the previous item remains even if the handle fails.
    // The width has to be set after this.
    text = TextLines{};
    text.width = width;
    const uint8_t* inst = bag_handle_resolve(handle);
    if (!inst) return 0;
    int32_t item_id = inst_item_id(inst);
    const ITEM_PARAM p = *item_param_of_inst(handle, 1);
    bool first = true;
    // Separators stand only between phrases on one line. They pass through item_text_add as well,
    // so a separator can itself complete a line and move cur on.
    auto phrase = [&](const char* s, const char* separator) {
        if (!first && !item_text_line_full()) item_text_add(separator);
        item_text_add(s);
        first = false;
    };
    char buf[kItemTextLine];
    for (int k = 0; k < kStatIds; k++) {
        if (int32_t b = p.v[IP::SHOWN_BONUS + k]) {
            // Stat 28 has an empty label and always takes the minus, so a 5 there shows as － and
            // the number alone.
            signed_phrase(buf, sizeof(buf), kStatLabels[k], b, k == 28, false);
            phrase(buf, "　");
        }
        // Second values are percentages and form a phrase of their own, so one stat can appear
        // twice.
        if (int32_t s = p.v[IP::SHOWN_SECOND + k]) {
            signed_phrase(buf, sizeof(buf), kStatLabels[k], s, k == 28, true);
            phrase(buf, "　");
        }
    }
    auto label = [](int32_t g) { return g >= 0 && g < 35 ? kResistLabels[g] : ""; };
    // i runs on through both resistance loops: the first takes the leading run of ids 1-13, the
    // second everything from the first other id onwards.
    int32_t n = p.v[IP::RESIST_COUNT], i = 0;
    // Element families: the share of damage still taken, in groups of equal value.
    while (i < n && p.v[IP::RESIST_IDS + i] >= 1 && p.v[IP::RESIST_IDS + i] <= 13) {
        // The group's first entry sets v and passes the inner loop's test at once, so i always
        // advances. Values 50, 50, 70 for ids 1, 2, 3 give 炎息系＆氷息系 with －50％, then 雷系 with －30％.
        int32_t v = p.v[IP::RESIST_VALS + i];
        buf[0] = 0;
        for (bool joined = false;
             i < n && p.v[IP::RESIST_VALS + i] == v && p.v[IP::RESIST_IDS + i] >= 1 && p.v[IP::RESIST_IDS + i] <= 13;
             i++, joined = true) {
            if (joined) cat(buf, sizeof(buf), "＆");
            cat(buf, sizeof(buf), label(p.v[IP::RESIST_IDS + i]));
        }
        char tail[96];
        signed_phrase(tail, sizeof(tail), "", 100 - v, true, true);
        cat(buf, sizeof(buf), tail);
        phrase(buf, "、");
    }
    // The rest by strength, element and status ids never in one group.
    while (i < n) {
        int32_t v = p.v[IP::RESIST_VALS + i];
        bool element = p.v[IP::RESIST_IDS + i] >= 1 && p.v[IP::RESIST_IDS + i] <= 13;
        buf[0] = 0;
        // Lower is stronger: 1 gives 無効, 9 強耐性, 49 耐性, and 50 or more 弱耐性.
        cat(buf, sizeof(buf), v < 2 ? "無効：" : v < 10 ? "強耐性：" : v < 50 ? "耐性：" : "弱耐性：");
        for (bool joined = false; i < n && p.v[IP::RESIST_VALS + i] == v &&
                                  (p.v[IP::RESIST_IDS + i] >= 1 && p.v[IP::RESIST_IDS + i] <= 13) == element;
             i++, joined = true) {
            if (joined) cat(buf, sizeof(buf), "＆");
            cat(buf, sizeof(buf), label(p.v[IP::RESIST_IDS + i]));
        }
        phrase(buf, "　");
    }
    for (int32_t w = 0, m = p.v[IP::WEAK_COUNT]; w < m;) {
        int32_t v = p.v[IP::WEAK_VALS + w];
        buf[0] = 0;
        for (bool joined = false; w < m && p.v[IP::WEAK_VALS + w] == v; w++, joined = true) {
            if (joined) cat(buf, sizeof(buf), "＆");
            cat(buf, sizeof(buf), label(p.v[IP::WEAK_IDS + w]));
        }
        char tail[96];
        // Weakness values are printed as stored, neither taken from 100 nor marked as a
        // percentage.
        signed_phrase(tail, sizeof(tail), "", v, true, false);
        cat(buf, sizeof(buf), tail);
        phrase(buf, "　");
    }
    if (p.v[IP::EVASION]) phrase("みかわし", "　");
    if (p.v[IP::SPELL_IMMUNE]) phrase("呪文無効", "　");
    if (p.v[IP::SPELL_REFLECT]) phrase("呪文反射", "　");
    int32_t special = p.v[IP::SPECIAL_FEATURE];
    // Feature 0 is the "none" entry and gets no phrase; the upper bound keeps the index inside the
    // table.
    if (special > 0 && special < 48) phrase(kFeatureLabels[special], "　");
    if (item_id == 1746) phrase("スカウトアップ", "　");
    const uint8_t* r = item_data_get(item_id);
    if (r && r[ITEMD::OFF_TYPE] >= 6 && r[ITEMD::OFF_TYPE] <= 10)
        phrase(reinterpret_cast<const char*>(r + ITEMD::OFF_DESC), "　");
    // cur is an index and may rest on an empty line after an exact fill: two full lines leave cur
    // at 2 and return 2, not 3.
    return text.line[text.cur][0] ? text.cur + 1 : text.cur;
}

// Each buffer given must hold kItemTextLine bytes; a null one is skipped. The lines also stay
// readable through item_text_line.
int32_t item_text_describe_copy(uint32_t handle, int32_t width, char* line1, char* line2, char* line3) {
    int32_t n = item_text_describe(handle, width);
    char* out[3] = {line1, line2, line3};
    for (int i = 0; i < 3; i++) {
        if (!out[i]) continue;
        out[i][0] = 0;
        cat(out[i], kItemTextLine, text.line[i]);
    }
    if (line3)
        for (int i = 3; i < 5; i++) cat(line3, kItemTextLine, text.line[i]);
    return n;
}

const char* item_text_line(int32_t n) {
    return n >= 0 && n < 5 ? text.line[n] : "";
}
