// The lock instances of the manager families, the effect list and the fonts.
#include "gfx/critical_section.hpp"

CCriticalSection texture_lock;
CCriticalSection surface_lock;
CCriticalSection point2d_lock;
CCriticalSection point3d_lock;
CCriticalSection line2d_lock;
CCriticalSection line3d_lock;
CCriticalSection primitive2d_lock;
CCriticalSection primitive3d_lock;
CCriticalSection sprite2d_lock;
CCriticalSection sprite3d_lock;
CCriticalSection effect_list_lock;
CCriticalSection font_lock;
