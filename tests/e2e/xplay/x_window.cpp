#include "x_window.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include "platform/menu.hpp"

namespace {

constexpr int kPictureWidth = 1280, kPictureHeight = 720;

// The replays' key names (as SDL names keys) that X names otherwise.
struct KeyName {
    std::string_view name, x_name;
};
constexpr KeyName kKeyNames[] = {
    {"Space", "space"},   {"Backspace", "BackSpace"}, {"PageUp", "Prior"},
    {"PageDown", "Next"}, {"CapsLock", "Caps_Lock"},  {"PrintScreen", "Print"},
};

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// Errors of single requests (a window that has just gone) come back as failed calls, never as the end of the test.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

// The server went away: the driver says so at its next call instead of ending the test process.
void connection_lost(Display*, void* driver) {
    *static_cast<bool*>(driver) = true;
}

std::string text_property(Display* d, Window w, Atom name, Atom type) {
    Atom got_type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &got_type, &format, &count, &after, &data) == Success &&
        data && got_type == type && format == 8)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
}

long cardinal_property(Display* d, Window w, Atom name) {
    Atom got_type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long out = -1;
    if (XGetWindowProperty(d, w, name, 0, 1, False, XA_CARDINAL, &got_type, &format, &count, &after, &data) ==
            Success &&
        data && got_type == XA_CARDINAL && format == 32 && count == 1)
        out = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return out;
}

} // namespace

unsigned long key_symbol(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (k.name == name) return XStringToKeysym(std::string(k.x_name).c_str());
    if (name.size() == 1 && std::isupper(static_cast<unsigned char>(name[0])))
        return XStringToKeysym(std::string(1, static_cast<char>(std::tolower(name[0]))).c_str());
    KeySym s = XStringToKeysym(name.c_str());
    return s == NoSymbol ? 0 : s;
}

// The picture read through memory shared with the server: a wait reads the whole picture after every frame, which
// through the connection's socket cost more than the program drawing it.
struct XWindowDriver::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    int w = 0, h = 0;
    bool attached = false;

    void release(Display* d, bool server_alive) {
        if (attached && server_alive) XShmDetach(d, &segment);
        if (image) XDestroyImage(image); // frees the XImage only: data is the segment
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        *this = Shared{};
    }
    // An image of w x h in a new segment the server has attached; false when the server cannot share.
    bool make(Display* d, int width, int height) {
        Visual* visual = DefaultVisual(d, DefaultScreen(d));
        const unsigned depth = static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d)));
        image = XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
        if (!image) return false;
        segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        attached = segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(d, &segment);
        XSync(d, False);
        // Marked for removal once both sides hold it: the segment goes with the test however it ends.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        w = width, h = height;
        return attached;
    }
};

XWindowDriver::~XWindowDriver() {
    if (shared_) shared_->release(dpy(display_), !lost_);
    delete shared_;
    if (display_ && !lost_) XCloseDisplay(dpy(display_));
}

bool XWindowDriver::connect(const XServer& server, std::string* error) {
    setenv("XAUTHORITY", server.auth_file().c_str(), 1);
    XSetErrorHandler(ignore_error);
    Display* d = XOpenDisplay(server.display().c_str());
    if (!d) {
        *error = "cannot connect to the X server " + server.display();
        return false;
    }
    display_ = d;
    XSetIOErrorExitHandler(d, connection_lost, &lost_);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
        *error = "the X server has no test extension (XTEST)";
        return false;
    }
    if (!XDamageQueryExtension(d, &damage_event_, &error_base)) {
        *error = "the X server has no damage extension (DAMAGE)";
        return false;
    }
    if (XShmQueryExtension(d)) shared_ = new Shared;
    // A key is held until the program has read it, which on a loaded machine can outlast the server's repeat delay:
    // its repeats would be presses nobody made.
    XAutoRepeatOff(d);
    XSync(d, False);
    return true;
}

bool XWindowDriver::find_window(pid_t pid, const std::string& title, bool game) {
    if (!display_ || lost_) return false;
    Display* d = dpy(display_);
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    const Atom name_atom = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return false;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; i++) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (cardinal_property(d, children[i], pid_atom) != pid) continue;
        if (text_property(d, children[i], name_atom, utf8) == title) found = children[i];
    }
    if (children) XFree(children);
    if (!found) return false;
    // Only the window watched now counts frames.
    if (damage_ && window_ != found) XDamageDestroy(d, damage_);
    if (!damage_ || window_ != found) damage_ = XDamageCreate(d, found, XDamageReportNonEmpty);
    window_ = found;
    game_ = game;
    // No window manager runs here: the window gets the keyboard as a click on it would give it.
    XRaiseWindow(d, found);
    XSetInputFocus(d, found, RevertToParent, CurrentTime);
    XSync(d, False);
    return !lost_;
}

bool XWindowDriver::pump(int ms) {
    if (!display_ || lost_) return false;
    Display* d = dpy(display_);
    XFlush(d);
    if (ms > 0 && XPending(d) == 0) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, ms);
    }
    while (!lost_ && XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == damage_event_ + XDamageNotify) {
            frames_++;
            XDamageSubtract(d, damage_, None, None);
        }
    }
    return !lost_;
}

bool XWindowDriver::flush() {
    if (lost_) return false;
    XSync(dpy(display_), False);
    // The frames the server showed before it took this step are counted now: a count taken after a key, a button or
    // a move holds only frames shown after it.
    return pump(0);
}

bool XWindowDriver::key(unsigned long symbol, bool down) {
    if (!window_ || lost_) return false;
    Display* d = dpy(display_);
    KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0) return false;
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    return flush();
}

bool XWindowDriver::pointer(int x, int y) {
    if (!window_ || lost_) return false;
    Display* d = dpy(display_);
    XWindowAttributes a{};
    Window child = 0;
    int rx = 0, ry = 0;
    if (!XGetWindowAttributes(d, window_, &a) ||
        !XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &rx, &ry, &child))
        return false;
    // The menu strip above the picture, when the game's window has one.
    const int strip = game_ ? a.height - kPictureHeight : 0;
    XTestFakeMotionEvent(d, -1, rx + x, ry + strip + y, CurrentTime);
    return flush();
}

bool XWindowDriver::button(int button, bool down) {
    if (!window_ || lost_) return false;
    XTestFakeButtonEvent(dpy(display_), static_cast<unsigned int>(button), down ? True : False, CurrentTime);
    return flush();
}

bool XWindowDriver::tap(int button) {
    if (!window_ || lost_) return false;
    Display* d = dpy(display_);
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), False, CurrentTime);
    return flush();
}

bool XWindowDriver::wheel(int notches) {
    // X reports each notch as a press and release of button 4 (away from the user) or 5.
    const unsigned int b = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); i++) {
        if (!button(static_cast<int>(b), true) || !button(static_cast<int>(b), false)) return false;
    }
    return true;
}

std::vector<uint8_t> XWindowDriver::picture(std::string* error, int* width, int* height) {
    std::vector<uint8_t> out;
    read_picture(&out, error, width, height);
    return out;
}

bool XWindowDriver::read_picture(std::vector<uint8_t>* picture, std::string* error, int* width, int* height) {
    std::vector<uint8_t>& out = *picture;
    if (!window_ || lost_) {
        *error = lost_ ? "the X server is gone" : "no window";
        return false;
    }
    Display* d = dpy(display_);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window_, &a)) {
        *error = "the window is gone";
        return false;
    }
    const int strip = game_ ? a.height - kPictureHeight : 0;
    const int w = game_ ? kPictureWidth : a.width, h = game_ ? kPictureHeight : a.height;
    if (game_ && (a.width != kPictureWidth || strip < 0 || strip > plat::kMenuStripHeight)) {
        *error = "the window is " + std::to_string(a.width) + " x " + std::to_string(a.height) +
                 "; a flow plays a 1280 x 720 picture in a window";
        return false;
    }
    XImage* img = shared_image(w, h, strip);
    const bool own = img == nullptr;
    if (own)
        img = XGetImage(d, window_, 0, strip, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) {
        *error = "the window's picture cannot be read";
        return false;
    }
    if (width) *width = w;
    if (height) *height = h;
    out.resize(size_t(w) * size_t(h) * 4);
    const bool bgrx = img->bits_per_pixel == 32 && img->byte_order == LSBFirst && img->red_mask == 0xFF0000 &&
                      img->green_mask == 0xFF00 && img->blue_mask == 0xFF;
    for (int y = 0; y < h; y++) {
        const auto* row = reinterpret_cast<const uint8_t*>(img->data) + static_cast<size_t>(y) * img->bytes_per_line;
        uint8_t* o = &out[static_cast<size_t>(y) * size_t(w) * 4];
        if (bgrx) {
            // Whole pixels at a time, which the compiler turns into a few vector steps a row.
            for (int x = 0; x < w; x++) {
                uint32_t p;
                std::memcpy(&p, row + size_t(x) * 4, 4);
                p = (p & 0xFF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu) | 0xFF000000u;
                std::memcpy(o + size_t(x) * 4, &p, 4);
            }
            continue;
        }
        for (int x = 0; x < w; x++, o += 4) {
            unsigned long p = XGetPixel(img, x, y);
            o[0] = static_cast<uint8_t>((p & img->red_mask) >> 16);
            o[1] = static_cast<uint8_t>((p & img->green_mask) >> 8);
            o[2] = static_cast<uint8_t>(p & img->blue_mask);
            o[3] = 255;
        }
    }
    if (own) XDestroyImage(img);
    return true;
}

XImage* XWindowDriver::shared_image(int w, int h, int y) {
    if (!shared_) return nullptr;
    Display* d = dpy(display_);
    if (shared_->w != w || shared_->h != h) {
        shared_->release(d, true);
        if (!shared_->make(d, w, h)) {
            // This server cannot share memory with the test: the socket it is.
            shared_->release(d, true);
            delete shared_;
            shared_ = nullptr;
            return nullptr;
        }
    }
    if (!XShmGetImage(d, window_, shared_->image, 0, y, AllPlanes)) return nullptr;
    return shared_->image;
}

bool XWindowDriver::close_box(std::string* error) {
    if (!window_ || lost_) {
        *error = "no window to close";
        return false;
    }
    Display* d = dpy(display_);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom* list = nullptr;
    int count = 0;
    bool asks = false;
    if (XGetWMProtocols(d, window_, &list, &count)) {
        for (int i = 0; i < count; i++) asks = asks || list[i] == delete_window;
        XFree(list);
    }
    if (!asks) {
        *error = "the window takes no close request (WM_DELETE_WINDOW)";
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(delete_window);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window_, False, NoEventMask, &e);
    if (!flush()) {
        *error = "the X server is gone";
        return false;
    }
    return true;
}
