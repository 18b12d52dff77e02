// What the equipment page does around the data model's item rules: the strengthen selection with its
// confirmation, the sale and use dialogs, separation. The base of the selection is forge_sel_handle
// (mainscene/main_services.hpp); the item a dialog works on is cur_item_handle.
#pragma once
#include <cstdint>

constexpr int32_t kForgeMaterials = 8;
// The eight material slots of the strengthen selection (0 empty).
extern uint32_t equ_forge_mats[kForgeMaterials];

// The page's dialog state: 0 idle; 10-15 the strengthen confirmation; 100 and 110 item use; 200-208 a sale.
extern int32_t equ_soubi_dialog;
constexpr int32_t kEquDialogForge = 10, kEquDialogUse = 100, kEquDialogSale = 200;
// One frame of the running dialog.
void equ_soubi_dialog_update();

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
// The preview's digit sheet CID_EQU_KYOUKA_KAZ, loaded while strengthening.
struct TEX_DATA;
extern TEX_DATA* equ_forge_digits;
