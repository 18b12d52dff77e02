// Where a demo picture writes words: the picture painted from its description (demo/pictures) as the build paints
// it, and again without its words (its text, caption and digit steps, those of its styles too); the pixels that
// differ are its words. A screen that writes its own text over a picture must find none there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PictureWords {
    int width = 0, height = 0;
    std::vector<uint8_t> on; // one byte a pixel, rows top first: 1 where a word is drawn

    // Whether a word touches the rectangle (clipped to the picture).
    bool any_in(int x, int y, int w, int h) const;
};

// Reads the descriptions from the source tree that QX_SOURCE_DIR names. False with a message when the picture is
// described nowhere or its description cannot be read or painted.
bool picture_words(const std::string& label, PictureWords* out, std::string* error);

struct WAKU_WINDOW;
// The texts the window writes over words of its background picture (each across the room it is squeezed into, else
// its length, as high as its size), one line each: the text, where it stands and the picture. A missing window, a
// window without a picture and a picture that cannot be painted are named as faults too: a caller that finds none
// knows its window has a picture.
std::vector<std::string> waku_texts_on_words(const WAKU_WINDOW* w);
