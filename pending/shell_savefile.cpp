// Stand-in for the slot layer until it is built: no save buffer yet.
#include "shell/savefile.hpp"

void* savefile_buffer() {
    return nullptr;
}
