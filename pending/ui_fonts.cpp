// Stand-ins for the fonts and the message window until they are built.
#include "pending/pending_record.hpp"
#include "shell/log.hpp"
#include "ui/fonts.hpp"

void font_clear_all() {
    pending_record("font_clear_all");
}
void font_register_all() {
    pending_record("font_register_all");
    log_txt_printf("MSTART 13\n");
}
void font_release_all() {
    pending_record("font_release_all");
}
void mes_window_free() {
    pending_record("mes_window_free");
}
