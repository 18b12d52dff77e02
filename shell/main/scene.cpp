/*
 * Runs the top level of the program, from boot and logo to the title, the gallery, the map editor
 * and the game itself. Each scene_update carries out the case of scene_state and then the work
 * common to all scenes in frame_tail. A change behind a fade goes through fade_start, which parks
 * the machine in kSceneFadeWait and keeps the destination in scene_next_state. In kSceneInGame
 * control passes to ingame_update. Many changes of scene call entryfree_run, which carries out
 * releases registered earlier.
 */
#include "shell/main/scene.hpp"

#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "editor/mapedit.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/sys.hpp"
#include "quest/quest_services.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/sound/sound.hpp"
#include "ui/ui_services.hpp"

int32_t scene_state = kSceneBoot;
int32_t scene_next_state = kSceneBoot;
uint32_t play_time_ms = 0;

namespace {

constexpr int32_t kGameModeBoot = 8;
constexpr int32_t kGameModeMain = 1;

TEX_DATA* logo_tex = nullptr;
SPR_DATA* logo_spr = nullptr;
// What is left of the logo's showing, counted in units of 16 of frame_step.
int32_t logo_count = 0;

int32_t fade_start(uint8_t mode, int32_t next) {
    // Read before scene_state is overwritten below: a negative target means returning to the
    // present scene. Such a request must not come during a fade, since it would store
    // kSceneFadeWait as its own destination.
    scene_next_state = next < 0 ? scene_state : next;
    fade_work.mode = mode;
    fade_work.duration = fade_work.default_duration;
    fade_work.step = 0;
    fade_work.colour[0] = fade_work.colour[1] = fade_work.colour[2] = 0;
    // Left set by the previous fade, this would end the wait in the next scene_update.
    fade_work.finished = 0;
    if (mode == 1) fade_work.drawing = 0;
    fade_work.rate = frame_step();
    scene_state = kSceneFadeWait;
    return fade_work.rate;
}

// Loads one slot and merges its seen flags into the system file.
void scan_slot(int32_t slot) {
    if (!save_slot_exists(slot)) return;
    save_slot_set(slot);
    // Loading replaces the save data in memory and the current slot, so slot_scan selects the
    // proper slot again afterwards.
    save_slot_load();
    sys_save_merge_seen();
}

void slot_scan() {
    for (int32_t slot = 1; slot <= 9; slot++) scan_slot(slot);
    save_system_write();
    save_slot_set(save_mode_slot_get());
    // The wide scan over 99 slots happens once: the flag is set before save_system_write, so it is
    // stored together with the merged result. It needs one of the two files to exist; without them
    // the flag stays clear and the question is asked again at the next scan.
    if (plat::rd_u8(sys_save, OFF_SYS_SAVE_ALL_SLOTS_SCANNED) == 0 &&
        (file_exists("QX_FILE_T.SAV") || file_exists("QX_SYS_T.SAV"))) {
        for (int32_t slot = 1; slot <= 99; slot++) scan_slot(slot);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_ALL_SLOTS_SCANNED, 1);
        save_system_write();
        save_slot_set(save_mode_slot_get());
    }
}

void boot_init() {
    save_mode_set(kGameModeBoot);
    savefile_reset();
    savefile_init();
    savefile_set_buffer(save_static_block());
    save_bind();
    fileok_init();
    entryfree_init();
    save_unbind();
    waku_init_all();
    para_dat_load();
    if (!para_dat_loaded()) {
        // Without the master data there is no game: name what is missing and end the start.
        ErrorBox(plat::BoxIcon::hand, "ERROR", "データ%sが読み込めません。", kParaDatLabel);
        // Only a request: the initialisation below and the rest of this frame still run, and
        // run_loop leaves at its next check.
        game_quit_req = 1;
    }
    mes_data_init();
    mes_queue_init();
    mes_window_create();
    map_tables_init();
}

// The developer's way into the map editor, which the game itself never opens: QX_MAPEDIT=1 in the environment.
bool map_editor_requested() {
    return plat::env_switch_on("QX_MAPEDIT");
}

void frame_tail() {
    map_kiri_update();
    // Fractions are cut off: 0.0167 s gives 16. A frame shorter than a millisecond gives 0 and
    // counts with frame_step instead.
    uint32_t ms = static_cast<uint32_t>(frame_seconds * 1000.0f);
    if (ms == 0) ms = static_cast<uint32_t>(frame_step());
    // Stops at the cap without overflowing. The first test keeps the subtraction from wrapping
    // below zero. Were the cap 1000, a time of 990 and a frame of 16 would compare 990 with 984
    // and settle on 1000.
    play_time_ms = (ms >= kPlayTimeCap || play_time_ms >= kPlayTimeCap - ms) ? kPlayTimeCap : play_time_ms + ms;
    mes_queue_update();
    mes_window_update();
}

} // namespace

void scene_req_boot() {
    scene_state = kSceneBoot;
}
void scene_req_title() {
    scene_state = kSceneToTitle;
    // Takes effect at once, so no area can be hit before the scene kSceneToTitle gets its turn.
    hit_disable_all();
}
void scene_req_idle() {
    scene_state = kSceneIdle;
}

int32_t scene_fade_req(int32_t next) {
    return fade_start(1, next);
}
int32_t scene_fade_req2(int32_t next) {
    return fade_start(2, next);
}
bool scene_fade_done() {
    return fade_work.finished != 0;
}

void logo_init() {
    logo_tex = tex_load("CID_LOGO");
    logo_spr = spr_create();
    // Without a sprite the logo is just not shown; the countdown below runs all the same.
    if (logo_spr) {
        // The sprite's default blending serves a picture with alpha and one without alike.
        logo_spr->visible = 1;
        spr_set_texture(logo_spr, logo_tex);
        spr_fit_texture(logo_spr);
        logo_spr->x = 0;
        logo_spr->y = 0;
        logo_spr->priority = 67;
    }
    // Registered as well as called directly in kSceneLogoEnd, so the logo is also given back when
    // the game ends while it is showing.
    entryfree_add(logo_release);
    logo_count = 30;
}

void logo_update() {
    int32_t step = frame_step() / 16;
    // At least one unit per call. A frame step of 16 takes one unit, so the 30 last 30 frames; a
    // step of 33 takes two and needs 15 frames.
    logo_count -= step < 1 ? 1 : step;
    // The request changes scene_state, so logo_update is not called again and the fade is asked
    // for once.
    if (logo_count <= 0) scene_fade_req2(kSceneLogoEnd);
}

void logo_release() {
    tex_release(logo_tex);
    spr_release(logo_spr);
    // This function can run a second time through entryfree_run; cleared pointers keep it from
    // handing over the freed objects again.
    logo_tex = nullptr;
    logo_spr = nullptr;
}

// The switch is entered once per frame, so a state assigned in a case takes effect in the next
// frame. Only kSceneTitleReset runs on into the case below it.
void scene_update() {
    switch (scene_state) {
    case kSceneBoot:
        boot_init();
        scene_state = kSceneBootDone;
        break;
    case kSceneBootDone:
        scene_state = map_editor_requested() ? kSceneEditorStart : kSceneLogoStart;
        break;
    case kSceneFadeWait:
    case kSceneFadeWaitB:
        // fade_update comes after this in the frame, so a fade that finishes there is noticed here
        // one frame later.
        if (scene_fade_done()) scene_state = scene_next_state;
        break;
    case kSceneLogoStartB:
    case kSceneLogoStart:
        // Loaded before the fade is requested, so the picture is in place while the fade runs.
        logo_init();
        scene_fade_req(kSceneLogo);
        break;
    case kSceneLogo:
        logo_update();
        break;
    case kSceneLogoEnd:
        logo_release();
        entryfree_run();
        scene_state = kSceneTitleEntry;
        break;
    case kSceneToTitle:
        hit_disable_all();
        scene_fade_req2(kSceneTitleReset);
        break;
    // Reached when the fade is over, so the game is torn down behind the faded picture.
    case kSceneTitleReset:
        savefile_use_main();
        bgm_stop();
        entryfree_run();
        ingame_reset_all();
        [[fallthrough]];
    case kSceneTitleResetB:
    case kSceneEventReset:
        event_reset();
        scene_state = kSceneTitleEntry;
        break;
    case kSceneTitleEntry:
        // Set ahead of kSceneSlotScan, where slot_scan asks for the mode's slot.
        save_mode_set(kGameModeMain);
        cgmode_init();
        scene_state = kSceneSlotScan;
        break;
    case kSceneModeSelect:
        if (title_mode_select()) scene_state = kSceneSlotScan;
        break;
    case kSceneSlotScan:
        slot_scan();
        scene_state = kSceneTitleStart;
        break;
    case kSceneTitleStart:
        title_init();
        scene_fade_req(kSceneTitle);
        break;
    case kSceneTitle:
        title_update();
        break;
    case kSceneReleaseWait:
        entryfree_run();
        break;
    // The pass and step states do no work and cost one frame each. Counted from here, ingame_init
    // runs in the eighth frame.
    case kScenePassA:
        scene_state = kScenePassB;
        break;
    case kScenePassB:
        scene_state = kScenePassC;
        break;
    case kScenePassC:
        scene_state = kSceneGameStart;
        break;
    case kScenePassD:
        scene_state = kSceneStop;
        break;
    case kSceneGameRelease:
        entryfree_run();
        scene_state = kSceneGameFree;
        break;
    case kSceneGameStart:
        scene_state = kSceneGameFree;
        break;
    case kSceneGameFree:
        entryfree_run();
        scene_state = kSceneGameStepA;
        break;
    case kSceneGameStepA:
        scene_state = kSceneGameStepB;
        break;
    case kSceneGameStepB:
        scene_state = kSceneInGameStart;
        break;
    case kSceneIdleFreeA:
        entryfree_run();
        scene_state = kSceneIdleFreeB;
        break;
    case kSceneIdleFreeB:
        entryfree_run();
        scene_state = kSceneIdleEnd;
        break;
    case kSceneEventLeave:
        entryfree_run();
        event_reset();
        scene_state = kSceneResumeStep;
        break;
    case kSceneResumeStep:
        scene_state = kSceneResume;
        break;
    case kSceneResume:
        // The world record may be absent; the scene then goes on without these two writes.
        if (sys_para) {
            plat::wr_u32(sys_para, 791208, 1);
            plat::wr_u32(sys_para, 791216, 1);
        }
        bgm_request(0); // the stored track: nothing in this program sets it
        scene_state = kSceneGameStart;
        break;
    case kSceneGalleryStart:
        entryfree_run();
        cgmode_enter();
        scene_fade_req(kSceneGallery);
        break;
    case kSceneGallery:
        cgmode_update();
        break;
    case kSceneGalleryEnd:
        cgmode_leave();
        // Back through the title's entry, so the slots are scanned again before the title appears.
        scene_state = kSceneTitleEntry;
        break;
    case kSceneFreeToIdle:
        entryfree_run();
        scene_state = kSceneIdle;
        break;
    case kSceneFreeToGame:
        entryfree_run();
        scene_state = kSceneGameStepB;
        break;
    case kSceneLoadSlot:
        entryfree_run();
        save_slot_set(0); // the requested load slot: nothing in this program sets it
        save_slot_load();
        save_last_slot_set(0);
        scene_state = kSceneIdle;
        break;
    case kSceneFreeToStart:
        entryfree_run();
        scene_state = kSceneGameStart;
        break;
    case kSceneFadeIn:
        scene_fade_req(kSceneFadedIn);
        break;
    case kSceneEditorStart:
        // This way in comes straight from the boot without a fade request, so the fade is cleared
        // directly.
        fade_clear();
        mapedit_init();
        scene_state = kSceneEditor;
        break;
    case kSceneEditor:
        mapedit_loop();
        break;
    case kSceneInGameStart:
        ingame_init();
        // A state of its own keeps ingame_init to one call; ingame_update begins in the next
        // frame.
        scene_state = kSceneInGame;
        break;
    case kSceneInGame:
        ingame_update();
        break;
    default:
        break;
    }
    // Runs in every state, fades included, so play_time_ms also advances on the title and in the
    // gallery.
    frame_tail();
}
