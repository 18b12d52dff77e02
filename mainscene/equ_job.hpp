// The job page (page 1 of the character detail window): the jobs the shown character can take and the change.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kJobRows = 16;

void equ_job_enter();
void equ_job_leave();
// One frame of input and dialog; the sprites' upkeep.
void equ_job_update();
void equ_job_upkeep();
// The page's dialog: 0 idle, else a confirmation or a change in progress.
extern int32_t equ_job_dialog;

// The page's parts: the job list window with its button sprites, the face sprite, the hover band and the images;
// the row last clicked.
struct EQU_JOB {
    int32_t built;
    int32_t row;
    WAKU_WINDOW* list;
    SPR_DATA* buttons[kJobRows];
    SPR_DATA* face;
    SPR_DATA* hover;
    TEX_DATA* para; // CID_EQU_WIN_JOB_PARA: buttons, stars, marks and digits
    TEX_DATA* ita;  // CID_EQU_WIN_JOB_ITA: the panel's background
};
extern EQU_JOB equ_job;

// The job kind of a row for the character: its own kind for row 0, else the row's job kind.
int32_t equ_job_row_kind(const uint8_t* chr, int32_t row);
// The row is a job the character may click: not its current job (row 0 only while it has another job).
bool equ_job_row_choice(const uint8_t* chr, int32_t row);
