// The commands that change the saved game: event flags, items and gold, companions and the party, the automatic
// save, the world and map words, the battle byte, quest rewards, and the screens of other parts that an event opens.
#include "castle/kaitori.hpp"
#include "data/bag.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/party.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/screens/tobira.hpp"
#include "shell/common/log.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

EVENT_RUNNER& R = event_runner;

constexpr int32_t kFlagEnded = 100;
constexpr int32_t kExtShake = 24, kExtDoorIn = 29, kExtDoorOut = 30;
constexpr const char* kBagFull = "袋がいっぱいです。不要なアイテムを売却するなどして減らしてください";

void world_u32(uint32_t off, uint32_t value) {
    if (sys_para) plat::wr_u32(sys_para, off, value); // no game is bound in the gallery
}

void world_u8(uint32_t off, uint8_t value) {
    if (sys_para) sys_para[off] = value;
}

int32_t speaker() {
    return static_cast<int32_t>(event_sel_kind);
}

// The bag could not take the item: the player is told instead of hearing the jingle, and the log keeps it.
void bag_full(int32_t item) {
    se_play(SEID_SYS_ERR);
    log_txt_printf("ITEM_ADD %d : bag full, not added\n", item);
    info_reset();
    info_add_line(kBagFull);
    info_show();
    event_wait_begin(kEventWaitNotice);
}

} // namespace

void event_exec_flag(int32_t code) {
    if (R.flag >= 0 && R.flag < kEventFlags) {
        const uint32_t value = code == kEvFlagOn ? 1 : code == kEvFlagOff ? 0 : kFlagEnded;
        world_u32(SP::OFF_EVENT_FLAGS + 4 * static_cast<uint32_t>(R.flag), value);
    }
    R.line++;
}

void event_exec_item_add(int32_t) {
    R.line++;
    const int32_t item = static_cast<int32_t>(event_sel_item);
    if (item <= 0 || !sys_para) return; // item 0, a name no item has, or no game (a scene replayed in the gallery)
    if (item_is_type7(item)) {
        bag_stack_add_cur();
        se_play(SEID_PF_AGARI);
        return;
    }
    if (kaitori_sell_on_grant(item) || (bag_has_room() && bag_add(item))) {
        se_play(SEID_PF_AGARI);
        return;
    }
    bag_full(item);
}

void event_exec_gold(int32_t code) {
    const int64_t amount = R.gold;
    if (code == kEvGoldAdd)
        gold_add(amount);
    else
        gold_sub(amount);
    R.line++;
}

void event_exec_nakama_add(int32_t code) {
    if (!game_para) {
        R.line++;
        return;
    }
    if (code == kEvNakamaAdd)
        nakama_add();
    else
        nakama_add_lv1(speaker());
    R.line++;
}

// A speaker that names no unit never takes a party place.
void event_exec_party(int32_t code) {
    const int32_t id = chr_id_of_kind(speaker());
    if (id >= 0) {
        if (code == kEvPartyIn)
            party_in(id);
        else
            party_out(id);
    }
    R.line++;
}

void event_exec_save_stop(int32_t code) {
    world_u32(SP::OFF_SAVE_STOP, code == kEvSaveStopOn ? 1 : 0);
    R.line++;
}

void event_exec_world_map(int32_t) {
    world_u32(SP::OFF_WORLD_MAP_WORD, static_cast<uint32_t>(R.world_map));
    R.line++;
}

void event_exec_map_byte(int32_t code) {
    const uint32_t i = static_cast<uint32_t>(R.map_index);
    if (sys_para) {
        uint8_t& open = sys_para[SP::OFF_MAP_BYTES_A + i];
        if (code == kEvMapOpen && open == 0) open = 1;
        if (code == kEvMapOpen + 1) open = 2; // MAP_OK
        if (code == kEvMapOpen + 2) open = 0; // MAP_DEL
        if (code == kEvMapNew) world_u8(SP::OFF_MAP_BYTES_B + i, 1);
    }
    R.line++;
}

void event_exec_time(int32_t code) {
    world_u32(SP::OFF_TIME_WORD, code == kEvTimeNakama ? 1 : code == kEvTimeHiroin ? 3 : 2);
    R.line++;
}

// BTL and BTL_IN: the player confirms before the battle side reads the byte.
void event_exec_btl(int32_t code) {
    world_u8(SP::OFF_BATTLE_BYTE, code == kEvBtlIn ? 1 : 0);
    R.line++;
    R.result = 100;
}

void event_exec_evt_item_get(int32_t) {
    se_play_agari();
    if (sys_para) {
        quest_reward_grant();
        quest_complete(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST));
    }
    R.line++;
}

void event_exec_ext(int32_t) {
    R.line++;
    if (R.ext == kExtShake || R.ext == kExtDoorIn || R.ext == kExtDoorOut) event_wait_begin(R.ext);
}

// TENSYOKU, SAKABA, TOUGI: their waits.
void event_exec_pause(int32_t code) {
    R.line++;
    event_wait_begin(code == kEvTensyoku ? 9 : code == kEvSakaba ? 10 : 16);
}

// The door screen: open, then until a door is taken. A screen that could not open ends the wait.
int32_t event_wait_door() {
    if (R.wait_sub == 0) {
        tobira_open_cmd(R.wait == kExtDoorOut ? 1 : 0);
        R.wait_sub = 1;
        if (tobira.window) return 0;
    } else if (tobira.window && tobira_update() == 0) {
        return 0;
    }
    tobira_close();
    return 1;
}

// The next confirm; a notice shown for it closes with it.
int32_t event_wait_notice() {
    if (!(key_trg & KEY_CONFIRM)) return 0;
    info_close();
    return 1;
}
