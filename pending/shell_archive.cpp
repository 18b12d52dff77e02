// Stand-in for the archive reader until it is built: no label is present.
#include "shell/archive.hpp"

uint32_t cls_filectrl_size(const char*) {
    return 0;
}
void* cls_filectrl_load_data(const char*) {
    return nullptr;
}
