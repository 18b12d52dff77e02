// Co-operative fibers: each runs on its own stack until it hands control to another.
#pragma once
#include <cstddef>

namespace plat {

struct Fiber;

// The calling thread's own context as a fiber, made once; the fiber that ends returns here.
Fiber* fiber_main();
// A new fiber that runs entry(arg) on a stack of the given size when first switched to. Null on failure.
Fiber* fiber_create(size_t stack_size, void (*entry)(void*), void* arg);
// Stops the calling fiber and runs `to`; returns when something switches back.
void fiber_switch(Fiber* to);
// True once the fiber's entry function has returned.
bool fiber_finished(const Fiber* fiber);
// Frees a fiber that is not running. The main fiber is never freed.
void fiber_delete(Fiber* fiber);

} // namespace plat
