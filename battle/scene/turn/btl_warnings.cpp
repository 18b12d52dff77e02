// The field's warnings, looked at while the player phase has arrival checks to make: a unit whose job points no
// longer rise, a full or nearly full bag, the scout cap reached, full map bags. Each is shown once when its limit is
// crossed, and again only after the count has left the limit.
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/bag.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

constexpr int32_t kBagLow = 20, kBagRoomy = 29; // free places
constexpr int32_t kMonsterRoom = 5;

int32_t show(const char* first, const char* second = nullptr) {
    se_play(SEID_GET_A);
    info_reset();
    info_add_line(first);
    if (second) info_add_line(second);
    info_show();
    hit_suspend_all();
    btl_player_state = kPlayerWarning;
    return 1;
}

bool flag(uint32_t off) {
    return sys_para[off] != 0;
}
void set(uint32_t off, bool on) {
    sys_para[off] = on ? 1 : 0;
}
// Shown when the limit is reached and its flag is clear; the flag is cleared once the count has left it.
bool once(uint32_t off, bool at_limit, bool left) {
    if (left) set(off, false);
    if (!at_limit || flag(off)) return false;
    set(off, true);
    return true;
}

} // namespace

int32_t btl_warnings() {
    if (!sys_para) return 0;
    if (plat::rd_u32(sys_para, SP::OFF_JOB_CAP_WARNING) != 0 && plat::rd_u32(sys_para, SP::OFF_JOB_CAP_SHOWN) == 0) {
        plat::wr_u32(sys_para, SP::OFF_JOB_CAP_SHOWN, 1);
        return show("現在熟練度のあがらないキャラがいます。", "熟練度をあげたい場合は、冒険Ｌｖを上げて下さい。");
    }
    const int64_t free = static_cast<int64_t>(bag_limit()) - plat::rd_u32(sys_para, SP::OFF_INST_COUNT_CACHE);
    if (free > kBagRoomy) set(SP::OFF_WARN_BAG_FULL, false), set(SP::OFF_WARN_BAG_LOW, false);
    if (once(SP::OFF_WARN_BAG_FULL, free < 1, false))
        return show("袋がいっぱいです。不要なアイテムを売却するなどして減らしてください");
    if (once(SP::OFF_WARN_BAG_LOW, free >= 1 && free <= kBagLow, false)) return show("袋の空きが少なくなってきました");
    const int32_t monsters = pool_monster_count(), cap = party_cap_get();
    if (once(SP::OFF_WARN_MONSTER_CAP, monsters >= cap, cap - monsters >= kMonsterRoom))
        return show("スカウトできるモンスター数が上限になっています");
    const int32_t maps = tizu_max_count();
    if (once(SP::OFF_WARN_MAPS_FULL, tizu_count_normal() >= maps, tizu_count_normal() < maps))
        return show("宝の地図がいっぱいです。不要な宝の地図を売却するなどして減らしてください");
    if (once(SP::OFF_WARN_MAOU_FULL, tizu_count_maou() >= maps, tizu_count_maou() < maps))
        return show("魔王の地図がいっぱいです。不要な魔王の地図を売却するなどして減らしてください");
    return 0;
}
