// The steps of a played flow (tests/fixtures/xplay/<name>/steps.txt): what the player does to the real program's
// window, and what to wait for in between. One step a line; '#' at the start of a line or after a blank starts a
// comment. Positions are the picture's pixels (1280 x 720, the window's client area); the menu strip lies above
// it, at y -20 to -1.
//
//   key <name> [<times>]          a key pressed, held until the program has read it in two frames, released
//                                 (that many times, 1 to 100); names as the replays name them ("Return",
//                                 "Escape", "Z", "Left", "F1")
//   keydown <name> / keyup <name> a key pressed, or released
//   move <x> <y>                  the pointer to that position
//   click <button> [<x> <y>]      left, middle or right, pressed and released as a key is (moved there first)
//   tap <button> [<x> <y>]        pressed and released at once, with no frame between (a touchpad tap, a quick
//                                 click), moved there first
//   buttondown <button> / buttonup <button>
//   drag <button> <x0> <y0> <x1> <y1>
//                                 pressed at the first position, moved to the second a frame at a time, released
//   wheel <notches>               the wheel turned, away from the user when positive
//   capture <name>.png [<x> <y> <w> <h>]
//                                 the picture now (or that part of it), compared with expected/<name>.png
//   close                         the window's close box
//   terminate                     the program asked to end as a session's end or `kill` asks it (SIGTERM)
//   start                         the program started again in the same game folder (after it has ended), to
//                                 see what an earlier run left; the answers file is read from the top again
//   set <file> <field> <number>   once the program has ended (an exit 0 is waited for first): the number written
//                                 into a field of a record file of the game folder, named as the expected .fields
//                                 lists name them ("SAV/QX_001.SAV SYS_PARA.COURAGE_POINTS 2"), for a later start
//   window [<title>]              the steps that follow go to the program's window of that title (UTF-8, the rest
//                                 of the line) once it is shown: a dialog in a window of its own, which the answers
//                                 file leaves to the screen ("screen <dialog>"); its positions and pictures are its
//                                 whole client area. Without a title: the game's window again
//
//   meanwhile <frames> <step>     for the next wait only: each time the picture has stood still for that many
//                                 frames, the step (a key, a click or a tap) is done, and the wait goes on. For
//                                 what the program may or may not ask on its own while the wait runs (a notice
//                                 that the random enemies' blows bring up when they land), answered where nothing
//                                 else reads it
//   wait [<s>s] <condition>       until the condition holds, for at most <s> seconds (20, or 30 for exit); past
//                                 the bound the flow fails there, naming the step:
//       log <line>                LOG.TXT holds the whole line (after the line the last log wait found)
//       log_part <text>           a line of LOG.TXT holds the text (likewise)
//       settled                   the picture stays the same for 6 frames
//       change                    the picture differs from the last one a wait saw (or, with none yet, the one
//                                 when the step began): a quick change between two steps is not missed
//       picture <name>.png [<x> <y> <w> <h>]
//                                 the picture (or that part of it) matches expected/<name>.png (which then counts
//                                 as a capture)
//       frames <n>                the program has drawn n more frames
//       file <path>               the game folder holds the file
//       exit <code>               the program has ended with that exit code (implied with 0 after the last
//                                 step, and before a start)
//   wait <s>s                     just that time (where nothing on the screen or in the log can be waited for)
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct FlowStep {
    int line = 0;
    std::string text;              // the line as written, without its comment: failures quote it
    std::string verb;              // for a wait: "wait"
    std::vector<std::string> args; // for a wait: the condition, then its words (a log line is one word)
    double bound = 0;              // seconds, for a wait
};

// False with "line N: reason" when a line breaks the rules above.
bool parse_flow_script(std::string_view text, std::vector<FlowStep>* out, std::string* error);

// The default bounds, in seconds: generous, since a loaded machine under the sanitizers draws a few frames a second.
constexpr double kWaitBound = 60, kExitBound = 60;
// The frames without change that make a picture settled.
constexpr int kSettledFrames = 6;
