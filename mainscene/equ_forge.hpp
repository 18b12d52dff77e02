// What the equipment page does around the data model's item rules: the strengthen selection with its
// confirmation, the sale and use dialogs, separation. The base of the selection is forge_sel_handle
// (mainscene/main_services.hpp); the item a dialog works on is cur_item_handle, the count to use item_use_count.
#pragma once
#include <cstdint>

struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kForgeMaterials = 8;
// The eight material slots of the strengthen selection (0 empty).
extern uint32_t equ_forge_mats[kForgeMaterials];

// The page's dialog state: 0 idle; 10-15 the strengthen confirmation; 100 and 110 item use; 200-208 a sale.
extern int32_t equ_soubi_dialog;
constexpr int32_t kEquDialogForge = 10, kEquDialogUse = 100, kEquDialogSale = 200;
// One frame of the running dialog.
void equ_soubi_dialog_update();
// A sale or use dialog is over: hit areas resumed, drag word and dialog state cleared, the page built again.
void equ_dialog_end();

// Starts strengthen mode with the base already chosen; ends it.
void equ_forge_enter();
void equ_forge_reset();
// Selection edits: a drop on row 23-31, a drop on the remove board, a click in click mode (false when refused).
void equ_forge_place(int32_t row, uint32_t item);
void equ_forge_remove(uint32_t item);
bool equ_forge_add(uint32_t item);
// Whether the selection may be committed.
bool equ_forge_ready();
void equ_forge_commit();
// One frame of the strengthen confirmation (dialog states 10-15).
void equ_forge_confirm_step();
// The preview's digit sheet CID_EQU_KYOUKA_KAZ, loaded while strengthening.
extern TEX_DATA* equ_forge_digits;

// One frame of the sale question (dialog states 200-208).
void equ_sale_step();

// The use dialog: its own state, the question and the count window, the number held and not worn, and the number
// the use consumed.
struct EQU_USE {
    int32_t state;
    int32_t item; // the item id of cur_item_handle
    int32_t held;
    int32_t consumed;
    WAKU_WINDOW* question;
    WAKU_WINDOW* count;
};
extern EQU_USE equ_use;
// One frame of the use dialog: 1 when the items were used, -1 when it ended without use, 0 while running.
int32_t equ_use_update();
// Closes the use dialog's windows (and the pop-up of its report).
void equ_use_close();
// The page's frames of the use dialog (dialog states 100 and 110).
void equ_use_step();
