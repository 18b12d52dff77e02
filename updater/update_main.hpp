// The updater's run: the list in the current folder, the game folder recorded in the key store, the UPDATE dialog,
// the copy and the final message.
#pragma once
#include <string>

#include "updater/update_copy.hpp"
#include "updater/update_list.hpp"

extern UpdateList update_list;
extern UpdateCopy update_copy;

int update_main();

// The UPDATE dialog over the folder (CP932); true and the cleaned-up folder when it is left with its start button.
bool update_dlg_proc(const UpdateList& list, std::string* folder);

// The folder chooser: a typed path with the list of its folders. True and the chosen folder (CP932).
bool update_browse_folder(std::string* path, const std::string& prompt);
