// What the window layer tells the OpenGL device and takes from it: where the client area lies in the window's
// drawable (the menu strip sits above it), a hook that draws over the presented frame before it is shown (the
// menu strip, dialogs), and the GL context for a drawing library that shares it. The null device ignores all three.
#pragma once
#include <string>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

// Present's destination rectangles are client coordinates; without one the picture fills the client area.
// Without a client area set it is the whole drawable.
void set_client_area(Device* dev, const Rect& area_in_drawable);

// Called by Present after the picture is in the window and before it is shown, with the window's framebuffer
// bound; the device's own GL state is set again afterwards. Null removes the hook.
using PresentOverlay = void (*)(void* context);
void set_present_overlay(Device* dev, PresentOverlay overlay, void* context);

// The window layer calls this just before it destroys an SDL window: a device drawing into that window gives up
// its OpenGL objects and context while they can still be reached, and draws nothing from then on.
void window_closing(void* sdl_window);

// Asks for a window framebuffer of colour alone, before a window the device will draw into is made: the device
// draws into textures of its own and only copies the finished picture into the window, and the software renderer
// writes a framebuffer without depth or stencil bits faster (a partial clear in a fraction of the time).
void window_framebuffer_attributes();

// The SDL_GLContext the device draws with (null for the null device).
void* device_gl_context(Device* dev);

// The OpenGL vendor, renderer and version texts of the device's context, for the system report; false for the
// null device.
bool device_gl_strings(Device* dev, std::string* vendor, std::string* renderer, std::string* version);

} // namespace plat::gpu
