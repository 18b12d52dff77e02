// The environment dialog's parts that do not depend on the dialog itself: the texts it shows and its button,
// which writes the environment report to 環境.TXT in the game folder.
#pragma once
#include <string>

struct KANKYO_TEXTS {
    std::string vram_start;             // control 1078
    std::string vram_now;               // 1079
    std::string memory;                 // 1080: available physical memory
    std::string folder;                 // 1081: the game folder
    std::string system_save, game_save; // 1082, 1083: the file names last used
};
KANKYO_TEXTS kankyo_texts();

// Writes the report into 環境.TXT (Shift-JIS content; the name is UTF-8 on disk) and says in a box whether it
// was written. True when written.
bool kankyo_report_write();
