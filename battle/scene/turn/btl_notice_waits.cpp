// The player phase's waits after something was shown: a balloon read, a pop-up confirmed, a story event over and
// the field faded back in, an egg hatched, an expedition's balloons read. Each gives the field back (state 0).
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "castle/castle_services.hpp"
#include "castle/drop_item.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}

// The balloon read: the notice's own lines follow, or the field comes back.
void balloon_read() {
    if (serifu_active()) return;
    // The id is handed over once and cleared, so when a later balloon closes without a notice the
    // field comes straight back.
    if (btl_notice_id != 0) {
        tutorial_notice = btl_notice_id;
        btl_notice_id = 0;
        tutorial_show();
        btl_player_state = kPlayerNoticeLines;
        return;
    }
    btl_notice_done();
}

void popup_read() {
    info_close();
    btl_notice_done();
}

} // namespace

void btl_notice_done() {
    btl_player_state = kPlayerInput;
    // Undoes the hit_suspend_all made by the code that began the wait, such as btl_job_progress or
    // btl_trip_returned; a wait that suspended nothing skips it.
    if (hit_suspended) hit_resume_all();
    sysbar_build();
    sysbar_input_on();
    comk_build();
    comk_input_on();
}

void btl_notice_wait() {
    switch (btl_player_state) {
    case kPlayerNoticeWait:
        balloon_read();
        break;
    // Lasts one call: music and fade are started, then the ordinary balloon wait decides when the
    // field returns.
    case kPlayerTavernBack:
        btl_music_resume();
        scene_fade_req(-1);
        btl_player_state = kPlayerNoticeWait;
        break;
    case kPlayerNoticeLines:
        // A confirm pressed while the lines are still active is not taken here; they must be over
        // first.
        if (!serifu_active() && confirmed()) popup_read();
        break;
    case kPlayerBonus:
        if (!confirmed()) break;
        popup_read();
        bonus_mark_done();
        break;
    case kPlayerJoinFade:
        // The pop-up stays and the input lock holds until the fade is done; only then does the
        // second fade start. kPlayerJoinBack does not wait for that one and returns the field on
        // the next call.
        if (!scene_fade_done()) break;
        btl_music_resume();
        info_close();
        main_input_lock = 0;
        scene_fade_req(-1);
        btl_player_state = kPlayerJoinBack;
        break;
    case kPlayerJoinBack:
        btl_notice_done();
        bonus_mark_done();
        break;
    case kPlayerSpecialDrop:
        if (!confirmed()) break;
        // Paid once: popup_read leaves this state in the same call, so a second confirm cannot
        // reach it.
        drop_item_reward_give();
        popup_read();
        break;
    case kPlayerTrialBack:
        btl_music_resume();
        scene_fade_req(-1);
        btl_notice_done();
        break;
    case kPlayerDispatchBack:
    case kPlayerExploreBack:
        if (serifu_active()) break;
        // The kind is read from btl_player_state, so this must come before btl_notice_done
        // overwrites it. The map is the one btl_trip_return left in haken_cur_map.
        btl_trip_home(btl_player_state == kPlayerExploreBack ? kTripExploration : kTripDispatch);
        btl_notice_done();
        break;
    case kPlayerHatch:
        // Called each frame until it returns nonzero, which ends the wait.
        if (tamago_hatch_update()) btl_notice_done();
        break;
    case kPlayerInfo:
    case kPlayerMastery:
    case kPlayerWarning:
        if (confirmed()) popup_read();
        break;
    default:
        break;
    }
}
