// The treasure maps and quests of the save block: the working block is filled from the world record when a game
// is bound and written back before every save.
#pragma once

void save_tizu_unpack();
void save_tizu_pack();
