// Stand-in for the frame clock's request word, until the frame loop is built.
#include "shell/frame_loop.hpp"

int32_t frame_resync = 0;
