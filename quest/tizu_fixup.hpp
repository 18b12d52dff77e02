// The repair of the stored treasure maps after a game is loaded.
#pragma once

void tizu_fixup_all();
