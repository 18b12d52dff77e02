// Stand-in for the pop-up label of drags: it keeps what it holds and where it is, and draws nothing.
#include "shell/input/key_words.hpp"
#include "ui/toolkit/ita_label.hpp"

ITA_LABEL ita;

void ita_close() {
    ita = ITA_LABEL{};
}
void ita_open_item(uint32_t item) {
    ita = ITA_LABEL{1, 1, mouse_x - 80, mouse_y - 10, kItaItem, nullptr, nullptr, 0, item, 0};
}
void ita_open_action(int32_t id) {
    ita = ITA_LABEL{1, 1, mouse_x - 80, mouse_y - 10, kItaAction, nullptr, nullptr, 0, 0, id};
}
void ita_update() {}
