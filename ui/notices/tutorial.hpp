// Tutorial notices: when progress unlocks a feature, a short explanation plays in the speech balloon and a notice
// in the information pop-up says what became available; the play bonuses are handed out the same way, one at a
// time. The screens call the check when idle and run the machine every frame.
#pragma once
#include <cstdint>

enum TutorialState : int32_t {
    kTutorialIdle = 0,
    kTutorialBalloon = 10,  // waiting for the speech balloon to close
    kTutorialNotice = 20,   // the notice shows until a confirm
    kTutorialBonus = 100,   // a bonus's pop-up shows until a confirm
    kTutorialFadeOut = 110, // fading out before a companion's joining event
    kTutorialBack = 120,    // back from it
};

extern int32_t tutorial_state;
// The notice shown after the balloon (0 none); screens and scripts set it with tutorial_state 10 after playing an
// unlock message themselves.
extern int32_t tutorial_notice;
extern int32_t tutorial_suspended;

void tutorial_reset();
void tutorial_suspend();
void tutorial_resume();
void tutorial_show();
// Whether the notice has lines of its own for the information pop-up (tutorial_show shows them).
bool tutorial_has_lines(int32_t notice);
void tutorial_close();
// 1 when a rule started something (the caller's input rests this frame).
int32_t tutorial_check();
// 0 while idle, else 1 (the caller skips its own input).
int32_t tutorial_update();
// 1 when the introduction (message 494) started.
int32_t tutorial_intro();
