// The copy of the listed files into the install folder, one file a step, driven by the FILECOPY dialog's timer.
#pragma once
#include <cstdint>
#include <string>

#include "updater/update_list.hpp"

namespace plat::dlg {
class Modal;
}

struct UpdateCopy {
    std::string cwd;     // UTF-8, the folder that holds the list and the source subfolder
    std::string root;    // the install folder, resolved (UTF-8)
    int next = 0;        // index of the next file entry
    int copied = 0;      // files handled, failed ones too
    int handed = -1;     // the number last handed to a copy step
    uint32_t mask = 255; // groups 0-7
    bool success = false;
    int refused = 0;    // names that would leave a folder, or too long
    int failed = 0;     // copies that did not succeed
    std::string status; // the last status text (CP932)
};

// The next entry (from `c.next` on) whose group shares a bit with the selected mask; the index moves past it. 1 when
// none is left, else 0.
int update_next_file(const UpdateList& list, UpdateCopy& c, const UpdateFile** out);

// Copies one entry; false when the list is used up. Refusals and failures are shown in boxes and counted.
bool update_copy_step(const UpdateList& list, UpdateCopy& c);

// Runs the FILECOPY dialog over the install folder (CP932); true when it ended by finishing the list.
bool update_copy_proc(const UpdateList& list, const std::string& folder, UpdateCopy* result);
