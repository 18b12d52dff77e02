// What this frame's input words say about keys held over from earlier frames, for screens whose sounds thin out
// while the player holds something down.
#pragma once

// A key or button down since an earlier frame is still down (the wheel, the pointer's moves and the modifier keys
// are not presses).
bool key_held_on();
// This frame's repeat comes from a key or button held past its first frame, not from a press made now. Read it
// before anything adds its own requests to the repeat words.
bool key_repeating();
