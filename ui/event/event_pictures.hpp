// The event sprite set that stages a story scene: a background, five picture slots (slot 4 the white layer) and ten
// figure places, each figure with a shadow under it. The picture, figure and effect commands load, move, fade and
// clear it; each place keeps the texture it shows.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

constexpr int32_t kEventPicSlots = 5;
constexpr int32_t kEventWhiteSlot = 4;
constexpr int32_t kEventFigurePlaces = 10;
constexpr int32_t kEventAlphaGroupMax = 32;
constexpr int32_t kEventSlowFade = 480; // frame-step units of the cross-fades and the figure fade
constexpr int32_t kEventDefaultFadeSpeed = 30, kEventDefaultAlphaSpeed = 60;

// Priorities of the places.
constexpr int32_t kPriBackgroundIdle = 67, kPriBackground = 120, kPriBackgroundLow = 100;
constexpr int32_t kPriPicture = 121, kPriPictureHigh = 141, kPriPictureLow = 101;
constexpr int32_t kPriWhite = 200;
constexpr int32_t kPriFigure = 122, kPriFigureHigh = 142, kPriFigureLow = 102; // a shadow one below its figure

constexpr const char* kLabelWhite = "CID_SIRO";

struct EVENT_PIC {
    SPR_DATA* spr; // null when the pool had none: every step on it is skipped
    TEX_DATA* tex;
};

struct EVENT_ALPHA_ENTRY {
    int32_t code, slot; // the command that loaded the place, and its slot or figure place
};

struct EVENT_PICS {
    EVENT_PIC bg;
    EVENT_PIC pic[kEventPicSlots];
    EVENT_PIC figure[kEventFigurePlaces];
    EVENT_PIC shadow[kEventFigurePlaces];
    // The alpha group: while recording, the places loaded are listed and fade together later.
    int32_t alpha_recording;
    int32_t alpha_count;
    EVENT_ALPHA_ENTRY alpha_group[kEventAlphaGroupMax];
};
extern EVENT_PICS event_pics;

// Loads the label into the place: the old texture released, the priority set, the picture bound and fitted, alpha
// 255, shown. `variant` takes the edition variants of the label. A label that does not load leaves no texture.
void event_pic_load(EVENT_PIC& p, const char* label, int32_t priority, bool variant);
// Hides the place and gives its texture back.
void event_pic_release(EVENT_PIC& p);
void event_pic_hide(EVENT_PIC& p);
void event_pic_alpha(EVENT_PIC& p, int32_t alpha);
// Binds the place's own texture again, fitted, and shows it.
void event_pic_show(EVENT_PIC& p);
// Moves the texture of `from` into `to` (whose own texture is given back); `from` is hidden and keeps none.
void event_pic_move(EVENT_PIC& from, EVENT_PIC& to);
// The length of a fade at a script speed: speed x 16 frame-step units; a speed of 0 or less takes the default.
int32_t event_fade_units(int32_t speed, int32_t fallback);
// Appends a loaded place to the alpha group while it records; true when it records.
bool event_alpha_record(int32_t code, int32_t slot);
