// The program's window on the test's X server, seen and driven as a player would: keys, the pointer and its buttons
// through the server's test extension (the events a real keyboard and mouse make), the picture read from the
// window, the frames counted as the program draws them (each shown frame damages the window), and the close box.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include "x_server.hpp"

// The X key symbol for a key name: the replays' names ("Return", "Escape", "Z", "Left", "Space", "PageUp") or X's
// own ("Prior", "Shift_L"); 0 for a name neither knows.
unsigned long key_symbol(const std::string& name);

class XWindowDriver {
public:
    XWindowDriver() = default;
    ~XWindowDriver();
    XWindowDriver(const XWindowDriver&) = delete;
    XWindowDriver& operator=(const XWindowDriver&) = delete;

    bool connect(const XServer& server, std::string* error);
    // A shown top-level window of the process with that title (UTF-8), which is then focused and watched in place
    // of the one before; false while there is none. The game's window shows a 1280 x 720 picture under its menu
    // strip; any other (a dialog's window of its own) is its whole client area, whatever its size.
    bool find_window(pid_t pid, const std::string& title, bool game = true);
    bool has_window() const { return window_ != 0; }
    // Before the program starts again: its window went with its process.
    void forget_window() {
        window_ = damage_ = 0;
        game_ = true;
    }
    // Handles what the server has sent, for up to `ms` milliseconds when nothing has come; false once the
    // connection is lost.
    bool pump(int ms);
    // Frames shown so far in the window, as counted by pump and by each input step, which first counts those shown
    // before it.
    uint64_t frames() const { return frames_; }
    bool lost() const { return lost_; }

    // Picture positions (the client area; in the game's window the menu strip above it at negative y).
    bool key(unsigned long symbol, bool down);
    bool pointer(int x, int y);
    bool button(int button, bool down); // 1 left, 2 middle, 3 right
    // The button pressed and released in one go, both sent before the program can read either: a click quicker
    // than a frame, as a touchpad tap is.
    bool tap(int button);
    // The wheel turned by notches, away from the user when positive.
    bool wheel(int notches);
    // The picture as RGBA rows (the game's 1280 x 720, or a dialog's whole window) and its size; empty when it
    // cannot be read, with the reason in `error`.
    std::vector<uint8_t> picture(std::string* error, int* width = nullptr, int* height = nullptr);
    // The same into `picture`, whose room is kept from one call to the next (each pixel written over, none cleared
    // first); false when it cannot be read, `picture` then left as it was.
    bool read_picture(std::vector<uint8_t>* picture, std::string* error, int* width, int* height);
    // What a window manager does when the close box is clicked: the window is asked to close.
    bool close_box(std::string* error);

private:
    struct Shared;
    bool flush();
    // The window's picture from row y on, read into memory shared with the server; null when it cannot be.
    struct _XImage* shared_image(int w, int h, int y);
    void* display_ = nullptr; // Display*, kept out of the header: Xlib's names clash with everybody's
    unsigned long window_ = 0, damage_ = 0;
    bool game_ = true;
    int damage_event_ = 0;
    uint64_t frames_ = 0;
    bool lost_ = false;
    Shared* shared_ = nullptr;
};
