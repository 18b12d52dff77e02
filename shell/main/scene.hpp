// The game's top-level state machine, run once per frame: the boot initialisations, the logo, the slot scan, the
// title, the gallery, the way back to the title and the in-game controller; then the per-frame tail (play time,
// message queue and window).
#pragma once
#include <cstdint>

// The states of scene_update, by their numbers. The road taken: boot, logo, title entry, slot scan, title; from the
// title either the game (through the start of a game to the in-game controller) or the gallery and back. States that
// nothing enters keep a name for what they do.
enum SceneState : int32_t {
    kSceneBoot = 0,          // the boot initialisations of the game modules
    kSceneBootDone = 1,      // on to the logo
    kSceneFadeWait = 2,      // wait for the fade, then take scene_next_state
    kSceneFadeWaitB = 3,     // the same wait
    kSceneLogoStartB = 4,    // as kSceneLogoStart
    kSceneLogoStart = 7,     // logo_init and its fade-in
    kSceneLogo = 8,          // logo_update until the logo asks to leave
    kSceneLogoEnd = 9,       // logo_release, on to the title entry
    kSceneToTitle = 10,      // back to the title: hit areas off, fade out
    kSceneTitleReset = 11,   // the slot layer, music, deferred releases and in-game modules reset
    kSceneTitleResetB = 12,  // the event reset of kSceneEventReset
    kSceneEventReset = 13,   // event_reset, on to the title entry
    kSceneTitleEntry = 14,   // game mode 1 and the gallery's start
    kSceneModeSelect = 15,   // title_mode_select until it answers
    kSceneSlotScan = 16,     // the seen flags of every slot into the system file
    kSceneTitleStart = 17,   // title_init and its fade-in
    kSceneTitle = 18,        // title_update until the title chooses
    kSceneReleaseWait = 19,  // deferred releases, every frame
    kScenePassA = 20,        // on to kScenePassB
    kScenePassB = 21,        // on to kScenePassC
    kScenePassC = 22,        // on to kSceneGameStart
    kScenePassD = 23,        // on to kSceneStop
    kSceneStop = 24,         // nothing
    kSceneGameRelease = 25,  // deferred releases, on to kSceneGameFree
    kSceneGameStart = 26,    // a game starts (the title's new game and load)
    kSceneGameFree = 27,     // deferred releases
    kSceneGameStepA = 28,    // on to kSceneGameStepB
    kSceneGameStepB = 29,    // on to kSceneInGameStart
    kSceneIdle = 30,         // nothing (scene_req_idle)
    kSceneIdleFreeA = 31,    // deferred releases, on to kSceneIdleFreeB
    kSceneIdleFreeB = 36,    // deferred releases, on to kSceneIdleEnd
    kSceneIdleEnd = 37,      // nothing
    kSceneEventLeave = 39,   // deferred releases and the event reset
    kSceneResumeStep = 40,   // on to kSceneResume
    kSceneResume = 41,       // two words of the world record set, the stored music, a game starts
    kSceneGalleryStart = 56, // the gallery's entry and its fade-in
    kSceneGallery = 57,      // cgmode_update until the gallery asks to leave
    kSceneGalleryEnd = 58,   // cgmode_leave, back to the title entry
    kSceneFreeToIdle = 79,   // deferred releases, on to kSceneIdle
    kSceneFreeToGame = 81,   // deferred releases, on to kSceneGameStepB
    kSceneLoadSlot = 82,     // deferred releases, the requested slot loaded, on to kSceneIdle
    kSceneFreeToStart = 84,  // deferred releases, on to kSceneGameStart
    kSceneFadeIn = 85,       // a fade-in on to kSceneFadedIn
    kSceneFadedIn = 86,      // nothing
    kSceneEditorStart = 93,  // the map editor's start
    kSceneEditor = 94,       // mapedit_loop, every frame
    kSceneInGameStart = 97,  // ingame_init
    kSceneInGame = 98,       // ingame_update, every frame
};

extern int32_t scene_state;      // a SceneState
extern int32_t scene_next_state; // taken when a fade wait ends
// Milliseconds played since the slot was loaded, saturating at 2^31.
extern uint32_t play_time_ms;
constexpr uint32_t kPlayTimeCap = 0x80000000u;

void scene_update();
void scene_req_boot();
void scene_req_title();
void scene_req_idle();
// Fade in (fade_req) or out (fade_req2) over the default duration, then go on in `next` (negative: the state
// that asked). Both return the fade's rate.
int32_t scene_fade_req(int32_t next);
int32_t scene_fade_req2(int32_t next);
bool scene_fade_done();

void logo_init();
void logo_update();
void logo_release();
