// The job page (page 1 of the character detail window): the jobs the shown character can take and the change.
#pragma once
#include <cstdint>

void equ_job_enter();
void equ_job_leave();
// One frame of input and dialog; the sprites' upkeep.
void equ_job_update();
void equ_job_upkeep();
// The page's dialog: 0 idle, else a confirmation or a change in progress.
extern int32_t equ_job_dialog;
