// The per-kind texture cache of the castle screens: a picture loaded once per unit kind for as long as the run
// lasts; the story events' release frees it at the end.
#include "castle/castle_services.hpp"

TEX_DATA* kind_tex_cache[kKindTextures];
