// The update list (update.ini): a Shift-JIS text naming the title, the key under which the game records its folder,
// the subfolder that holds the new files and the files to copy, grouped into named components. Every value is kept
// within its capacity; a value too long for it is cut on a character boundary.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Capacities in bytes, the terminating NUL included, as the list's readers have always had them.
constexpr size_t kTitleCap = 104;
constexpr size_t kNameCap = 256;
constexpr size_t kRegCap = 1024;
constexpr size_t kComponentCap = 64;
constexpr size_t kFileNameCap = 32;
constexpr size_t kSaveNameCap = 32;
constexpr size_t kLineCap = 511; // bytes of one line; longer lines are read in pieces of this size

constexpr size_t kComponentMax = 32;
constexpr size_t kKindNameMax = 16;
constexpr size_t kFileMax = 256;
constexpr size_t kSaveMax = 32;
constexpr int kGroupSums = 16;

struct UpdateKind {
    std::vector<std::string> names;
    std::vector<int> index;
    uint32_t mask = 0;
};

struct UpdateFile {
    std::string name;      // relative to the source folder, at most kFileNameCap - 1 bytes unless too_long
    uint32_t mask = 0;     // 1 << (group mod 32)
    uint32_t size = 0;     // measured, rounded up to even
    bool too_long = false; // the name did not fit: kept whole so that the copy can refuse it by its name
};

struct UpdateList {
    std::string title = "Titleだよ";
    std::string title_old = "Titleだよ";
    std::string path = "GAME";
    std::string defdir = "c:\\";
    std::string md = "game._md";
    std::string exe = "game.exe";
    std::string lnk = "game.lnk";
    std::string reg_p = "Software";
    std::string reg_s = "TAVOLINSOFT";
    std::string reg_t = "GAME";
    std::string savedir = "sav";
    std::string savefile = "game_";
    std::string reg_key = "Software\\TAVOLINSOFT\\GAME";

    std::vector<std::string> install_lst;
    UpdateKind install_s, install_b, install_c;
    std::vector<UpdateFile> files;
    std::vector<std::string> save_lst;
    uint32_t group_size[kGroupSums] = {};
    int files_dropped = 0; // file entries past the table's end: the copy counts them as refused
};

// Fills the tables from the text of the list; the measured sizes are those of the files under the current folder.
void update_ini_parse(UpdateList& list, std::string_view text);

// Index of the first component whose name begins with `name`; -1 (after two "TEST" boxes) when none does.
int update_list_index(const UpdateList& list, std::string_view name);

// Size of the source file of an entry (current folder, PATH, entry), rounded up to even; 0 when missing or when the
// names would leave the current folder.
uint32_t update_file_size(const UpdateList& list, std::string_view name);

// The list file itself, open while the list is read and again while the copy runs. Opening finds update.ini of the
// current folder (its name in any case) and closes one still open; false when it cannot be opened.
bool update_ini_open();
// What the open list file holds (at most 16 MiB; the rest of a larger file is not read); empty when none is open.
std::string update_ini_read();
// Closes the list file when it is open.
void update_ini_close();
