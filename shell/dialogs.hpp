// The program's modal dialogs.
#pragma once

// The start-up dialog: sets kidou_result and the display and drawing settings of the system file.
void dlg_kidou_open(void* owner);
