// Stand-in for the start-up dialog until it is built: OK with the current settings.
#include "pending/pending_record.hpp"
#include "shell/boot.hpp"
#include "shell/dialogs.hpp"

void dlg_kidou_open(void*) {
    pending_record("dlg_kidou_open");
    kidou_result = 1;
}
