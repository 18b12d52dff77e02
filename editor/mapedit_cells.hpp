// What the editor's tools do to the current document and to the attribute atlas: piece records written one at a
// time or by a stamp, draw-priority marks, terrain classes of texture blocks and of stage cells, floor attributes.
// Every operation keeps to the map (12,800 x 800 pixels) and to the picture layers 0..18: what would fall outside
// is left out.
#pragma once
#include <cstdint>

// One piece record at map pixel (x, y) in the current layer; false when there is no such record.
bool mapedit_cell_write(int32_t x, int32_t y, int32_t texture, int32_t src_x, int32_t src_y, int32_t width,
                        int32_t height);
// Applies stamp `stamp` (0..9) at map pixel (x, y). A layer that takes no stamps plays the refusal sound.
void mapedit_cell_op(int32_t x, int32_t y, int32_t stamp);
// The current layer takes stamps (the picture layers but the topmost).
bool mapedit_layer_takes_stamps();

// The atlas byte of a texture pixel (x and y kept to 0..1,999; 0 for a texture number outside 0..255) and its
// terrain class.
uint8_t mapedit_zoku_get(int32_t texture, int32_t x, int32_t y);
int32_t mapedit_zoku_class(int32_t texture, int32_t x, int32_t y);
// Toggles the mark of every 20-pixel block of the rectangle.
void mapedit_brush_zoku(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Each block of the rectangle gets the current terrain class, or 0 when it holds it already; marks stay.
void mapedit_zoku_rect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Toggles the mark of the source block of the piece at map pixel (x, y) of the current layer; of every 20-pixel
// sub-cell of a map rectangle.
void mapedit_mark_piece(int32_t x, int32_t y);
void mapedit_mark_rect(int32_t x, int32_t y, int32_t width, int32_t height);
// In steps of 80 pixels: toggles the stage cell's terrain class in the stage table.
void mapedit_cell_class_rect(int32_t x, int32_t y, int32_t width, int32_t height);
// The floor attribute of the tile at map pixel (x, y): the current one, or 0 when it holds it already; in steps
// of 80 pixels over a rectangle.
void mapedit_tile_flag_toggle(int32_t x, int32_t y);
void mapedit_tile_flag_rect(int32_t x, int32_t y, int32_t width, int32_t height);
