// The game window and its message queue. Device state (keys, buttons, cursor, controllers) is taken from every
// event as it arrives; only the few happenings the game reacts to as window messages are queued, and the game takes
// them one at a time, as a window procedure would receive them.
#pragma once
#include <cstdint>

namespace plat {

struct Window;

// The messages the game's window procedure sees.
enum : uint32_t {
    kMsgNone = 0,
    kMsgCreate,
    kMsgDestroy,
    kMsgMove,
    kMsgClose,
    kMsgQuit,
    kMsgActivateApp, // wparam 1 = the application became active, 0 = inactive
    kMsgChar,        // wparam: one CP932 byte
    kMsgMouseWheel,  // wparam high 16 bits: signed delta, 120 per notch
    kMsgLButtonDblClk,
    kMsgRButtonDblClk,
    kMsgMButtonDblClk,
    kMsgCommand,    // wparam low 16 bits: menu item id
    kMsgSysCommand, // wparam: kSysCmd...
    kMsgMciNotify,  // wparam: kMciNotify..., lparam: the device id
    kMsgSocket = 0x401,
    kMsgGraph = 0x402,
};

enum : uintptr_t {
    kSysCmdMinimize = 1,
    kSysCmdClose,
    kSysCmdScreenSave,
    kSysCmdMonitorPower,
    kSysCmdMaximize,
};

enum : uintptr_t { kMciNotifySuccessful = 1, kMciNotifyFailure = 8 };

struct Msg {
    Window* window;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

using WindowProcFn = intptr_t (*)(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The window class: the procedure every window of the program gets. Registering starts the video system;
// unregistering ends it once no window is left. The name is CP932.
bool window_class_register(const char* name, WindowProcFn proc);
void window_class_unregister();

struct WindowDesc {
    const char* title = ""; // CP932
    int x = 0, y = 0;       // position of the outer frame on the desktop
    int client_width = 0, client_height = 0;
    bool fullscreen = false;
    bool hidden_cursor = false;
};

// Creates and shows the window; the procedure receives kMsgCreate before this returns. Null on failure.
Window* window_create(const WindowDesc& desc);
// Sends kMsgDestroy and closes the window. The handle stays valid as a dead window until the process ends.
void window_destroy(Window* window);
bool window_alive(const Window* window);
// The SDL_Window* of the window (for the graphics device), or null.
void* window_native(const Window* window);
void window_set_title(Window* window, const char* title_cp932);
// The window's icon, as the title bar and the task list show it: width x height pixels of 0xAARRGGBB, row by row.
void window_set_icon(Window* window, const uint32_t* argb, int width, int height);
// Places the outer frame and sizes the client area.
void window_set_rect(Window* window, int x, int y, int client_width, int client_height);
void window_client_size(const Window* window, int* width, int* height);
void cursor_show(bool show);
// The cursor in client pixels of the window that has the mouse.
void cursor_client_pos(int* x, int* y);

// The frame the system draws around a client area, in pixels. The desktop's window manager draws its own
// decorations outside the client area, so our frame parts are zero; the menu strip is ours.
struct FrameMetrics {
    int edge_w, edge_h, frame_w, frame_h, border_w, border_h, caption_h, menu_h;
};
FrameMetrics window_frame_metrics();

// The desktop: size and bits per pixel (never palette-based here). False when no display can be opened.
bool desktop_mode(int* width, int* height, int* bpp);

// Takes every pending event into device state and the queue, then removes the oldest queued message.
// False when the queue is empty.
bool peek_message(Msg* out);
// Hands the message to its window's procedure. A message for a closed window is dropped.
intptr_t dispatch_message(const Msg& msg);
// Calls the window's procedure at once.
intptr_t send_message(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Queues a message behind the pending ones; false when the queue is full.
bool post_message(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Queues kMsgQuit with the exit code.
void post_quit_message(int code);
// What the system does with a message the procedure passes on: a close request destroys the window.
intptr_t default_window_proc(Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Test hook: called at each taking of events with the count of takings so far; null removes it. Tests use it
// to close the window after a number of frames.
void window_test_hook(void (*hook)(int pumps));
// Asks the window to close as the user's close box does (the request travels through the event system).
void window_request_close(Window* window);

} // namespace plat
