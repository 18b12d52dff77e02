// The runner's tables of executors: one per command code, one step per wait kind, one step per choice state. A
// command without an executor is passed over; a wait kind without a step ends at once; a choice state without a
// step closes. The runner's own rows are here; the picture, sound, window, choice, game-state and effect commands
// fill in theirs.
#pragma once
#include <cstdint>

#include "ui/event/event_runner.hpp"

struct WAKU_WINDOW;

// Runs one command line: advances the runner's line and lets the loop go on, or sets a wait, a choice, the effect
// wait or a result.
using EventExec = void (*)(int32_t code);
// Once a frame while its wait kind is set: 1 when the wait is over.
using EventWaitStep = int32_t (*)();
// Once a frame while its choice state is set.
using EventChoiceStep = void (*)();

EventExec event_exec_of(int32_t code);
EventWaitStep event_wait_of(int32_t kind);
EventChoiceStep event_choice_of(int32_t state);

// The runner's own executors.
void event_exec_call(int32_t code);
void event_exec_mes_add(int32_t code);
// The runner's own wait steps.
int32_t event_wait_time();    // WAIT: the wait time in logic ticks, or a confirm
int32_t event_wait_se();      // the single sound-effect slot is free
int32_t event_wait_frame();   // the next frame
int32_t event_wait_confirm(); // the next confirm

// --- the event sprite set (event_pictures.cpp) ---
void event_sprites_create();
void event_sprites_free();
void event_sprites_hide(); // every event sprite hidden, textures kept
void event_exec_bg(int32_t code);
void event_exec_bg_off(int32_t code);
void event_exec_cg(int32_t code);
void event_exec_cg_ain(int32_t code);
void event_exec_cg_aout(int32_t code);
void event_exec_stand(int32_t code);
void event_exec_pic_off(int32_t code);
void event_exec_stand_all_off(int32_t code);
void event_exec_cg_clr(int32_t code);
void event_exec_xcg(int32_t code);
void event_exec_wcg(int32_t code);
void event_exec_white(int32_t code);
void event_exec_alpha_set(int32_t code);
void event_exec_alpha_fade(int32_t code);
int32_t event_wait_xcg();
int32_t event_wait_wcg();
int32_t event_wait_white_away();
int32_t event_wait_white_up();
int32_t event_wait_cg_ain();
int32_t event_wait_cg_aout();
int32_t event_wait_alpha_group();

// --- figures (event_figures.cpp) ---
void event_exec_figure(int32_t code);
void event_exec_figure_off(int32_t code);
void event_exec_figure_fade(int32_t code);
void event_exec_side(int32_t code);
void event_exec_side_off(int32_t code);
int32_t event_wait_figure_fade();

// --- the screen (event_screen.cpp) ---
void event_exec_talk_set(int32_t code);
void event_exec_fade_set(int32_t code);
void event_exec_stop(int32_t code);
void event_exec_talk_out(int32_t code);
void event_exec_fade_clr(int32_t code);

// --- music and sounds (event_sound.cpp) ---
void event_exec_bgm(int32_t code);
void event_exec_bgm_off(int32_t code);
void event_exec_bgm_fade_out(int32_t code);
void event_exec_bgm_replay(int32_t code);
void event_exec_world_bgm(int32_t code);
void event_exec_bgm_autostop(int32_t code);
void event_exec_se(int32_t code);

// --- the message window and the event itself (event_window.cpp) ---
// A window type: on the script's first line it chooses the layout; on a later one TYPE_W only moves the pictures'
// variant and TYPE_H asks for the save at the event's end.
void event_window_type_apply(int32_t code, bool first_line);
void event_exec_window_type(int32_t code);
void event_exec_mes_clear(int32_t code);
void event_exec_wait(int32_t code);
void event_exec_draw(int32_t code);
void event_exec_title_go(int32_t code);
void event_exec_ending(int32_t code);
void event_exec_evt_chk_end(int32_t code);

// --- the opening text (event_opening.cpp) ---
constexpr int32_t kEventOpLinesMax = 36;
struct EVENT_OPENING {
    WAKU_WINDOW* window;
    int32_t lines;
    int32_t widths[kEventOpLinesMax]; // characters of each line
    int32_t current;                  // the line being shown
    int32_t step;
    int32_t counter; // logic ticks, raised every frame
    int32_t ramp;
};
extern EVENT_OPENING event_opening;
void event_op_begin();
void event_op_add_line(const char* line);
int32_t event_op_update(); // 1 when the opening presentation is over
void event_op_close();

// --- choices (event_choices.cpp) ---
constexpr int32_t kEventLessonIds = 20;
struct EVENT_CHOICE {
    int32_t next_count;               // follow-ups the choice table gives the current SEL
    int32_t lessons[kEventChoiceMax]; // the lesson id of each entry of a lesson list
    int32_t lesson_kind;              // the character the lesson list was built for
};
extern EVENT_CHOICE event_choice;
void event_choice_build(); // SEL's window, its entries completed from the choice table
void event_choice_open();  // VSEL's window
void event_choice_close();
void event_set_choice_mode(int32_t mode);
// The lesson list of a character's PSEL (code 214-222) or CHR_GET_* (211, 212).
void event_skill_learn(int32_t kind, int32_t code);
void event_exec_sel(int32_t code);
void event_exec_sel_loop(int32_t code);
void event_exec_ken_make(int32_t code);
void event_exec_yome_sel(int32_t code);
void event_exec_vsel(int32_t code);
void event_exec_vsel_loop(int32_t code);
void event_exec_lessons(int32_t code);
void event_choice_step_sel();
void event_choice_step_vsel();
void event_choice_step_lesson();

// --- medals (event_medals.cpp) ---
constexpr int32_t kEventMedalOffers = 16;
struct EVENT_MEDALS {
    int32_t items[kEventMedalOffers]; // the exchange items offered
    int32_t count;
    int32_t chosen;
    WAKU_WINDOW* count_window;
};
extern EVENT_MEDALS event_medals;
void event_medal_exchange();
void event_medal_count();
void event_medal_count_close();
void event_exec_medal_sel(int32_t code);
void event_exec_medal_list(int32_t code);
void event_exec_medal_chk(int32_t code);
void event_exec_medal_chk2(int32_t code);
int32_t event_wait_medal_sel();

// --- the saved game (event_game_state.cpp) ---
constexpr int32_t kEventWaitNotice = 12; // a wait for the next confirm, closing the notice shown for it
void event_exec_flag(int32_t code);
void event_exec_item_add(int32_t code);
void event_exec_gold(int32_t code);
void event_exec_nakama_add(int32_t code);
void event_exec_party(int32_t code);
void event_exec_save_stop(int32_t code);
void event_exec_world_map(int32_t code);
void event_exec_map_byte(int32_t code);
void event_exec_time(int32_t code);
void event_exec_btl(int32_t code);
void event_exec_evt_item_get(int32_t code);
void event_exec_ext(int32_t code);
void event_exec_pause(int32_t code);
int32_t event_wait_door();
int32_t event_wait_notice();

// --- naming (event_name_dialog.cpp) ---
struct EVENT_NAME_DIALOG {
    char texts[3][32]; // the current name twice, then the class name
    int32_t step;
    WAKU_WINDOW* choice;
    WAKU_WINDOW* face;
};
extern EVENT_NAME_DIALOG event_name_state;
void event_name_dialog(const char* class_name, const char* current);
int32_t event_name_prompt(); // 1 when the dialog is over
void event_name_face_move();
void event_name_dialog_close();
void event_exec_name_input(int32_t code);
int32_t event_wait_name_input();

// --- the effect list (event_fx.cpp) ---
constexpr int32_t kEventFxMax = 64;
struct EVENT_FX {
    int32_t group; // 1 sound, 2 picture
    int32_t kind;  // 1 sound, 2 new picture through white, 3 cross-fade, 4 white flash, 5 none
    int32_t step;  // 0 not started, 1 running, 2 finishing
    int32_t value; // the fade speed of kinds 2 and 4
    int32_t timer;
    char label[256];
};
struct EVENT_FX_LIST {
    EVENT_FX list[kEventFxMax];
    int32_t count, index, busy, speed;
};
extern EVENT_FX_LIST event_fx;
void event_fx_clear();
void event_fx_set_speed(int32_t speed);
int32_t event_fx_busy();
void event_fx_add(int32_t code, int32_t value, const char* label);
// Once a frame, in the game and in the gallery's replay, also after the event that filled the list has ended.
void event_fx_update();
void event_exec_fx_speed(int32_t code);
void event_exec_fx_clear(int32_t code);
void event_exec_fx_wait(int32_t code);
