// The FAQ viewer: topics, the topic list and the page viewer.
#include "mainscene/faq.hpp"

#include <cstring>

#include "gfx/hit_area.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/toolkit/waku_window.hpp"

// Topic 36 names this game's special-drop item.
const char* const faq_topic_titles[kFaqTopics] = {
    "ゲームの進行について",
    "序盤の攻略について",
    "戦闘について",
    "出撃について",
    "所属について",
    "スキルについて",
    "装備について",
    "転職について",
    "能力について",
    "仲間について",
    "錬金について",
    "部屋作成について",
    "『キャラ配置』アイコンについて",
    "クエストについて",
    "酒場について",
    "買うについて",
    "売るについて",
    "自動買取について",
    "ムフフなシーンについて",
    "宝の地図について",
    "攻略について",
    "派遣について",
    "探索について",
    "融合について",
    "魔王の地図について",
    "モンスタースカウトについて",
    "配合について",
    "スキル伝授について",
    "名前変更について",
    "お別れについて",
    "経験値について",
    "ＳＡＶＥについて",
    "アイテムドロップについて",
    "転生モンスターについて",
    "防衛戦について",
    "試練について",
    "しろのかぎの入手について",
    "武具強化について",
    "分離釜について",
    "上級転職の条件",
    "特殊な条件で仲間になる冒険者",
    "転生モンスターリスト",
    "装備コストと装飾品スロットについて",
    "",
    "特殊な地図について",
};

namespace {

// Maps a topic to its message: topics 0 to 38 run on from 454, so topic 36 is 490, and the later
// ones are picked singly. Topic 43 gets 0, for no message, and no set lists it.
constexpr int32_t make_mes(int32_t topic) {
    return topic <= 38   ? 454 + topic
           : topic == 39 ? 509
           : topic == 40 ? 508
           : topic == 41 ? 511
           : topic == 42 ? 510
           : topic == 44 ? 513
                         : 0;
}
// Topic numbers in display order, ended by -1, which count_topics needs to stop.
constexpr int32_t kSet0[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 25, 26, 27, 30, 31, 32, 33, 34, 37, -1};
constexpr int32_t kSet1[] = {39, 40, 36, 24, 41, 42, 44, -1};
constexpr int32_t kSet2[] = {36, -1};
// The camp-menu entries whose labels title the three sets' lists.
constexpr int32_t kSetEntries[3] = {12, 13, 14};

// The column count serves both the window layout and the line parser, so the two have to agree.
constexpr int32_t kPageColumns = 50, kPageRows = 30;

int32_t count_topics(const int32_t* topics) {
    int32_t n = 0;
    while (topics[n] >= 0) n++;
    return n;
}

// Two columns with the rows rounded up: the 29 topics of set 0 give 15 rows and a text buffer of
// 35 * 288 = 10080 bytes. The set indexes kSetEntries directly, so it must be 0 to 2, which
// faq_open ensures.
void faq_list_build() {
    etc_window_free(faq_view.list);
    const int32_t* topics = faq_set_topics(faq_view.set);
    const int32_t n = count_topics(topics);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    faq_view.list = w;
    waku_layout_grid(w, 20, 2, (n + 1) / 2, 0, 0, 25);
    waku_text_alloc(w, (n + 6) * 288);
    waku_text_reset(w);
    waku_set_title(w, etc_menu_label_tbl[kSetEntries[faq_view.set]]);
    waku_draw_title(w);
    waku_set_pos(w, 128, 2);
    waku_set_priority(w, 70);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    // The topic goes in as the first value and 1 as the second; faq_update opens a topic only when
    // the second is not 0.
    for (int32_t i = 0; i < n; i++) waku_add_item(w, i, topics[i], 1, faq_topic_titles[topics[i]]);
    waku_items_end(w);
    waku_show(w);
}

// Writes a parsed line into the page, code by code, so that the window wraps it at its column count.
void write_codes(WAKU_WINDOW* w, const uint16_t* codes) {
    for (const uint16_t* c = codes; *c; c++) {
        if (*c == kMesCodeCR) {
            waku_text_newline(w);
            continue;
        }
        // These control codes have no text to print and are dropped.
        if (*c == kMesCodeCL || *c == kMesCodeSI || *c == kMesCodeWA || *c == kMesCodeSE) continue;
        // The low byte of a code is the first byte of the character. A single-byte character has a
        // zero high byte, which simply ends the string early.
        const char one[3] = {static_cast<char>(*c & 0xFF), static_cast<char>(*c >> 8), 0};
        waku_text_write(w, one);
    }
}

// States 1 and 2 of both viewers; true when the frame goes on into state 2's input.
void build_and_wait() {
    if (faq_view.state == kFaqBuild) {
        faq_page_build();
        // No lines means that the topic had nothing left after its last page break, or that no
        // page could be made. The page is then closed at once, with no wait for a key.
        faq_view.state = faq_view.lines == 0 ? kFaqClosePage : kFaqWait;
        if (faq_view.state != kFaqWait) return;
    }
    if (faq_view.state == kFaqWait && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        // Going back to kFaqBuild makes the next frame build the following page, from the line
        // where this one stopped.
        faq_view.state = faq_view.last ? kFaqClosePage : kFaqBuild;
    }
}

} // namespace

// Indexed by topic like faq_topic_titles, so the two tables must keep the same order and length.
const int32_t faq_topic_mes[kFaqTopics] = {
    make_mes(0),  make_mes(1),  make_mes(2),  make_mes(3),  make_mes(4),  make_mes(5),  make_mes(6),  make_mes(7),
    make_mes(8),  make_mes(9),  make_mes(10), make_mes(11), make_mes(12), make_mes(13), make_mes(14), make_mes(15),
    make_mes(16), make_mes(17), make_mes(18), make_mes(19), make_mes(20), make_mes(21), make_mes(22), make_mes(23),
    make_mes(24), make_mes(25), make_mes(26), make_mes(27), make_mes(28), make_mes(29), make_mes(30), make_mes(31),
    make_mes(32), make_mes(33), make_mes(34), make_mes(35), make_mes(36), make_mes(37), make_mes(38), make_mes(39),
    make_mes(40), make_mes(41), make_mes(42), make_mes(43), make_mes(44),
};

FAQ_VIEW faq_view = {0, kFaqList, 0, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr};

const int32_t* faq_set_topics(int32_t set) {
    return set == 1 ? kSet1 : set == 2 ? kSet2 : kSet0;
}

// A set outside 0 to 2 falls back to 0. Clearing by_id marks the topics as chosen from the list,
// so every page gets its title.
void faq_open(int32_t set) {
    faq_view.set = set >= 0 && set <= 2 ? set : 0;
    faq_view.state = kFaqList;
    faq_view.done = 0;
    faq_view.by_id = 0;
    faq_view.topic = -1;
    faq_list_build();
    faq_page_close();
}

// Cancel is read only in the list state; an open page reacts to confirm alone. Ending sets done
// and leaves the list window standing until faq_close.
void faq_update() {
    if (faq_view.done) return;
    switch (faq_view.state) {
    case kFaqList: {
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_OK);
            faq_view.done = 1;
            faq_page_close();
            break;
        }
        const HIT_DATA* item = faq_view.list ? hit_current_item(faq_view.list->hit) : nullptr;
        if (item && (key_trg & KEY_CONFIRM)) {
            se_play(SEID_SYS_OK);
            if (item->value2 != 0) {
                faq_view.topic = item->value1;
                faq_view.line = 0;
                // The list stays visible behind the page but takes no input and is greyed, until
                // kFaqClosePage undoes both.
                waku_input_off(faq_view.list);
                waku_color_grey(faq_view.list);
                faq_view.state = kFaqBuild;
            }
        }
        break;
    }
    case kFaqBuild:
    case kFaqWait:
        build_and_wait();
        break;
    case kFaqClosePage:
        faq_page_close();
        // The list reads keys again only from the next frame, so the confirm that closed the last
        // page cannot also pick a topic.
        faq_view.state = kFaqList;
        if (faq_view.list) {
            waku_input_on(faq_view.list);
            waku_color_normal(faq_view.list);
            waku_show(faq_view.list);
        }
        break;
    default:
        break;
    }
}

int32_t faq_is_done() {
    return faq_view.done;
}

void faq_close() {
    etc_window_free(faq_view.spare);
    etc_window_free(faq_view.list);
    etc_window_free(faq_view.page);
}

// Opens one topic by its message, without the list. The page is built by the first
// faq_topic_update.
void faq_topic_open(int32_t mes_id) {
    faq_view.done = 0;
    faq_view.state = kFaqBuild;
    faq_view.line = 0;
    faq_view.by_id = mes_id;
    faq_view.topic = 0;
    // Looks the topic up backwards from its message: 509 finds topic 39. Message 0 is kept out
    // because topic 43 holds 0 and would match it.
    for (int32_t t = 0; t < kFaqTopics; t++)
        if (faq_topic_mes[t] == mes_id && mes_id != 0) faq_view.topic = t;
}

void faq_topic_update() {
    if (faq_view.done) return;
    switch (faq_view.state) {
    case kFaqBuild:
    case kFaqWait:
        build_and_wait();
        break;
    case kFaqClosePage:
        faq_page_close();
        faq_view.state = kFaqList;
        // With no list to return to, closing the page ends the viewer.
        faq_view.done = 1;
        break;
    default:
        break;
    }
}

// Builds the next page of the topic, reading on from faq_view.line. Lines and last are cleared
// before the early returns, so a bad topic or a missing window reports an empty page and
// build_and_wait closes it.
void faq_page_build() {
    etc_window_free(faq_view.page);
    faq_view.lines = 0;
    faq_view.last = 0;
    const int32_t topic = faq_view.topic;
    if (topic < 0 || topic >= kFaqTopics) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    faq_view.page = w;
    waku_layout_text(w, 20, kPageColumns, kPageRows);
    waku_text_alloc(w, 302400);
    waku_text_reset(w);
    // Pages from the list always get a title; pages opened by message get one only when the topic
    // is not 0.
    if (faq_view.by_id == 0 || topic != 0) {
        waku_set_title(w, faq_topic_titles[topic]);
        waku_draw_title(w);
    }
    waku_set_pos(w, 128, 32);
    waku_set_priority(w, 200);
    waku_show(w);

    // Hero names print as the placeholder word, whatever the player named the hero.
    char* hero = mes_name_table(0);
    // Holds the whole name entry while the placeholder stands in the shared table. Nothing between
    // here and the copy back may return, or the placeholder would stay as the hero's name.
    char kept[kMesNameSize] = {};
    if (hero) {
        std::memcpy(kept, hero, kMesNameSize);
        std::memset(hero, 0, kMesNameSize);
        // Copied without its terminator; the cleared bytes after it end the string.
        std::memcpy(hero, "主人公", sizeof "主人公" - 1);
    }
    const int32_t mes = faq_topic_mes[topic];
    static uint16_t codes[kMesCodeMax];
    waku_text_color_reset();
    for (;;) {
        // The counter moves past the line even when it ends the page, so the next page starts
        // after the '#'.
        const char* line = mes_line_get(mes, faq_view.line++);
        if (line[0] == '#') break;
        // An empty line ends the topic, while '#' ends only the page. Spacing inside a topic
        // therefore cannot be an empty line.
        if (line[0] == 0) {
            faq_view.last = 1;
            break;
        }
        mes_name_placeholder_once = 1;
        mes_parse_line(line, codes, nullptr, nullptr, kMesNameKeep, kPageColumns);
        write_codes(w, codes);
        waku_text_newline(w);
        faq_view.lines++;
    }
    // Both ways out of the loop come through here, which puts the player's own name back.
    if (hero) std::memcpy(hero, kept, kMesNameSize);
}

void faq_page_close() {
    etc_window_free(faq_view.page);
}
