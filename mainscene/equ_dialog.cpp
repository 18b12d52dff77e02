// The dialogs of the equipment page: the dispatcher that runs the one in progress, and the sale question.
#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/save.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Runs the equipment page's dialog in progress, one step a call, and holds the sale's own steps.
// The dispatcher chooses by the range equ_soubi_dialog lies in. A sale goes from question to
// answer, then either to the sale or back, and both ways end in equ_dialog_end. cur_item_handle
// must keep naming the item until it is discarded.
enum Sale : int32_t { kAsk = 200, kAnswer = 201, kBack = 203, kConfirmed = 205, kSold = 208 };

} // namespace

void equ_dialog_end() {
    if (hit_suspended) hit_resume_all();
    equ_win.drag = kEquDragNone;
    equ_soubi_dialog = 0;
    equ_soubi_rebuild();
}

void equ_sale_step() {
    switch (equ_soubi_dialog) {
    case kAsk: {
        char question[512];
        // The name is cut at 300 so that the price and both phrases, appended unchecked, still fit
        // in 512 bytes.
        text_copy_cut(question, 300, bag_item_name(cur_item_handle));
        std::strcat(question, "を　");
        sjis_cat_num(question, bag_sell_price(cur_item_handle), 0);
        std::strcat(question, "Ｇで売ってよろしいですか？");
        yesno_open(question);
        equ_soubi_dialog = kAnswer;
        break;
    }
    case kAnswer:
        // A negative answer means the question is still open; 0 is yes.
        if (const int32_t answer = equ_yesno_answer(true); answer >= 0)
            equ_soubi_dialog = answer == 0 ? kConfirmed : kBack;
        break;
    case kConfirmed:
        equ_soubi_dialog = kSold;
        break;
    case kSold: {
        // The price is read while the item still exists.
        const int32_t price = bag_sell_price(cur_item_handle);
        gold_add(price);
        // A worn item leaves its wearer first, so that no equipment slot keeps the freed record.
        bag_discard(cur_item_handle);
        bag_mark_dirty();
        bag_compact();
        equ_dialog_end();
        break;
    }
    case kBack:
    default:
        equ_dialog_end();
        break;
    }
}

void equ_soubi_dialog_update() {
    const int32_t d = equ_soubi_dialog;
    // State 15 goes to strengthening and 110 to use.
    if (d >= kEquDialogForge && d < kEquDialogUse)
        equ_forge_confirm_step();
    else if (d >= kEquDialogUse && d < kEquDialogSale)
        equ_use_step();
    else
        equ_sale_step();
}
