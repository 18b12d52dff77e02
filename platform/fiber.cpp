#include "platform/fiber.hpp"

#include <ucontext.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QX_FIBER_ASAN 1
#endif

namespace plat {

struct Fiber {
    ucontext_t ctx{};
    void* stack = nullptr;
    size_t stack_size = 0;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
    bool finished = false;
};

namespace {

Fiber main_fiber;
Fiber* current = nullptr;
Fiber* switched_from = nullptr; // the fiber that handed over last

void start_switch(Fiber* to, void** fake) {
#ifdef QX_FIBER_ASAN
    __sanitizer_start_switch_fiber(fake, to->stack, to->stack_size);
#else
    (void)to;
    (void)fake;
#endif
}

void finish_switch(void* fake) {
#ifdef QX_FIBER_ASAN
    const void* bottom = nullptr;
    size_t size = 0;
    __sanitizer_finish_switch_fiber(fake, &bottom, &size);
    // The thread's own stack is learnt when it first hands over, so that switching back to it can be announced.
    if (switched_from == &main_fiber && !main_fiber.stack) {
        main_fiber.stack = const_cast<void*>(bottom);
        main_fiber.stack_size = size;
    }
#else
    (void)fake;
#endif
}

void trampoline() {
    finish_switch(nullptr);
    Fiber* self = current;
    self->entry(self->arg);
    self->finished = true;
    // A fiber that ends hands control back to the thread's own context, which must not come back here.
    switched_from = self;
    current = &main_fiber;
    start_switch(&main_fiber, nullptr);
    setcontext(&main_fiber.ctx);
}

} // namespace

Fiber* fiber_main() {
    if (!current) current = &main_fiber;
    return &main_fiber;
}

Fiber* fiber_create(size_t stack_size, void (*entry)(void*), void* arg) {
    fiber_main();
    // No owning object lives across getcontext, which returns twice: its locals could be clobbered.
    Fiber* f = new Fiber;
    f->stack_size = stack_size < 65536 ? 65536 : stack_size;
    f->stack = std::malloc(f->stack_size);
    if (!f->stack || getcontext(&f->ctx) != 0) {
        std::free(f->stack);
        delete f;
        return nullptr;
    }
    f->ctx.uc_stack.ss_sp = f->stack;
    f->ctx.uc_stack.ss_size = f->stack_size;
    f->ctx.uc_link = nullptr;
    f->entry = entry;
    f->arg = arg;
    makecontext(&f->ctx, trampoline, 0);
    return f;
}

void fiber_switch(Fiber* to) {
    fiber_main();
    if (!to || to == current || to->finished) return;
    Fiber* from = current;
    switched_from = from;
    current = to;
    void* fake = nullptr;
    start_switch(to, &fake);
    swapcontext(&from->ctx, &to->ctx);
    finish_switch(fake);
}

bool fiber_finished(const Fiber* f) {
    return f && f->finished;
}

void fiber_delete(Fiber* f) {
    if (!f || f == &main_fiber || f == current) return;
    std::free(f->stack);
    delete f;
}

} // namespace plat
