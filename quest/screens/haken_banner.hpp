// The expedition banners: the full-screen picture that slides in when a party leaves on a dispatch or an
// exploration (the map's name, the time until it comes back, its faces) and slides out into black, and the banner
// of its return (the outcome picture, the map's name, the party) shown while the result is told.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

// A kind's banner: 0 sliding in, 1 holding, 2 sliding out, 3 done; its fade and hold timers in frame-step units,
// and the map of a return banner.
struct HAKEN_BANNER {
    int32_t state;
    int32_t fade;
    int32_t hold;
    int32_t map_id;
};
extern HAKEN_BANNER haken_banner_rec;
extern HAKEN_BANNER tansaku_banner_rec;
// The one window every banner is shown in; the monster-house screens keep their information panel in it too.
extern WAKU_WINDOW* haken_banner_win;

// The start banner of the sortie target's dispatch / exploration.
void haken_banner_start();
void tansaku_banner_start();
// Once a frame while a start banner shows: 1 on the frame it is done (the screen is then held black), else 0.
int32_t haken_banner_update();
int32_t tansaku_banner_update();
// The return banner of the map's dispatch / exploration.
void haken_banner_end(int32_t map_id);
void tansaku_banner_end(int32_t map_id);
void haken_banner_close();
// When a banner is open, its picture is drawn again at the next frame.
void haken_banner_tick();
