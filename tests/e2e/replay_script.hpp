// The input of a replay (tests/fixtures/replay/<name>/input.txt): what the player does, frame by frame, and the
// stand-ins' answers for the run. One line each, '#' starts a comment:
//
//   stand_in <answer> <value>     a stand-in's scripted answer for the whole run; the value is a number or a state
//                                 name (recipe_percent 2)
//   <frame> key <name>            a key pressed at that frame and released at the next; names as SDL gives them
//                                 ("Return", "Escape", "Z", "Left")
//   <frame> keydown <name>        a key pressed (keyup releases it); the game counts a key as held from its second
//                                 frame, and only a held key gives the keys the lead over the mouse (a menu with
//                                 nothing under the pointer then shows its cursor), which a one-frame key never does
//   <frame> move <x> <y>          the cursor to a client position of the window (the picture's pixels at 1280 x 720)
//   <frame> click <button>        left, middle or right, pressed at that frame and released at the next
//   <frame> buttondown <button>   a button pressed (buttonup releases it)
//   <frame> wheel <notches>       the wheel turned, away from the user when positive
//   <frame> text <characters>     typed text (UTF-8), as the input method hands it over
//   <frame> capture <name>.png    the frame's picture before it is shown, compared with expected/<name>.png
//   <frame> close                 the window's close box: the program ends and the run with it
//
// A frame is one pump of the running program's messages, counted from 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ReplayStep {
    int frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

struct ReplayScript {
    std::vector<std::pair<std::string, int32_t>> stand_ins;
    std::vector<ReplayStep> steps; // in frame order, lines of one frame in their order
};

// False with "line N: reason" when a line breaks the rules above.
bool parse_replay_script(std::string_view text, ReplayScript* out, std::string* error);
// The stand-in answers the scripts may set.
bool set_stand_in_answer(const std::string& answer, int32_t value);
