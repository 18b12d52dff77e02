// Stand-in for the drawing of the stage strip, which comes with the battle scene's map view: the fog sprite's
// callback draws nothing yet.
#include "quest/map_kiri.hpp"

void map_kiri_draw(SPR_DATA*) {}
