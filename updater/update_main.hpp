// The updater's run: the list in the current folder, the game folder recorded in the key store, the UPDATE dialog,
// the copy and the final message.
#pragma once
#include <string>

#include "platform/dialog/dialog.hpp"
#include "updater/update_copy.hpp"
#include "updater/update_list.hpp"

extern UpdateList update_list;
extern UpdateCopy update_copy;

int update_main();

// The UPDATE dialog over the folder (CP932); true and the cleaned-up folder when it is left with its start button.
bool update_dlg_proc(const UpdateList& list, std::string* folder);

// The folder chooser: a typed path with the list of its folders. True and the chosen folder (CP932).
bool update_browse_folder(std::string* path, const std::string& prompt);
// The chooser's callback: kBrowseInitialized preselects the folder in the caller's data (the updater passes none, so
// nothing is preselected); kBrowseSelChanged shows the selected folder's path as the chooser's status text.
constexpr int kBrowseInitialized = 1;
constexpr int kBrowseSelChanged = 2;
int update_browse_callback(plat::dlg::Modal& m, int message, const std::string& data);
