// The name look-ups of script arguments: flags, music, extra values, characters, skills and items.
#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "platform/bytes.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/message/mes_window.hpp"

namespace {

// Turns the names written in script arguments into numbers, by exact comparison against fixed
// tables, unit records and the name table. The special words are resolved from the current game
// state instead. Each look-up has its own answer for an unknown name, 0 or -1, which the callers
// must tell apart.
constexpr int32_t kKindCount = 1498;
constexpr int32_t kMusicCastle = 12, kMusicTown = 13, kMusicAdventure = 5;

// Null on either side counts as no match, so tables with empty places can be scanned directly.
bool named(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

int32_t world_word(uint32_t off) {
    return sys_para ? plat::rd_i32(sys_para, off) : 0;
}

int32_t value_of(const EVENT_NAME_VALUE* table, const char* name, int32_t none) {
    for (const EVENT_NAME_VALUE* r = table; r->name; r++)
        if (named(r->name, name)) return r->value;
    return none;
}

// A unit kind's display name equals the text (the record's field need not end inside it).
bool kind_named(int32_t kind, const char* name, size_t len) {
    // Comparing len + 1 bytes includes the closing zero, so a name that is just the beginning of a
    // longer one does not match. The length test keeps the comparison inside the field.
    const uint8_t* k = kind_data_at(kind);
    if (!k || len >= KIND::NAME_LEN) return false;
    return std::memcmp(k + KIND::OFF_NAME, name, len + 1) == 0;
}

} // namespace

int32_t event_flag_find(const char* name) {
    if (!name || !*name) return -1;
    for (int32_t i = 0; i < kEventFlags; i++)
        if (named(event_flag_names[i], name)) return i;
    return named(event_flag_alias, name) ? kEventFlagAliased : -1;
}

int32_t event_bgm_find(const char* name) {
    if (!name) return 0;
    for (int32_t i = 0; i < kBgmTracks; i++)
        if (named(event_bgm_names[i], name)) return i;
    if (named(name, "MOBU_BGM")) {
        // Places 10, 12, 14 and 15 give track 12; others give track 5, and so does place 0, which
        // is read when there is no sys_para.
        const int32_t place = world_word(SP::OFF_QUEST_PLACE);
        return place == 10 || place == 12 || place == 14 || place == 15 ? kMusicCastle : kMusicAdventure;
    }
    if (named(name, "VB_CITY")) return kMusicTown;
    if (named(name, "VB_SIRO") || named(name, event_bgm_place_name)) return kMusicCastle;
    return 0;
}

int32_t event_ext_find(const char* name) {
    return name ? value_of(event_ext_tbl, name, -1) : -1;
}

// The order decides which meaning wins: special word, fixed table, wife, unit kinds, and last the
// name table with the names given in play. A kind's own name therefore beats an equal name the
// player typed.
int32_t event_chr_find(const char* name) {
    if (!name || !*name) return 0;
    if (named(name, "MOBU_CHR")) return world_word(SP::OFF_QUEST_TOWNSPERSON);
    const int32_t fixed = value_of(event_chr_names, name, -1);
    if (fixed >= 0) return fixed;
    if (named(name, "嫁")) return yome_current_id();
    const size_t len = std::strlen(name);
    for (int32_t k = 0; k < kKindCount; k++)
        if (kind_named(k, name, len)) return k;
    for (const EVENT_NAME_ENTRY* e = event_name_entries; e->character >= 0; e++) {
        const char* entry = mes_name_table(e->entry);
        // With len below the field size, equality here also covers the closing zero, so it is a
        // full match.
        if (entry && entry[0] && std::strncmp(entry, name, kMesNameSize) == 0 && len < kMesNameSize)
            return e->character;
    }
    return 0; // unknown: the debug trace "nakama_name_err" stays silent
}

int32_t event_skill_find(const char* name) {
    return name ? skl_find_by_name(name) : 0;
}

int32_t event_item_find(const char* name) {
    if (!name) return -1;
    if (named(name, event_special_item_name)) return kEventSpecialItem;
    return item_find_by_name(name);
}
