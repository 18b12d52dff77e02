// Co-operative micro threads: slot 32 is the calling thread, the others run on fibers of their own, and each
// switch hands control to the next live slot in turn.
#include <cstring>

#include "platform/clock.hpp"
#include "platform/fiber.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/services/engine_services.hpp"

namespace MicroThread {
namespace {

// Runs up to 32 functions in turn with the main thread, as a ring of slots linked by index. Create
// gives a function its own fiber and UpdateList relinks the ring; each Switch then passes control
// to the next slot. Back in the main slot, Switch frees the fibers that have finished and measures
// the load. Initialize must come first, then StartMain, which puts slot 32 into the ring.
constexpr size_t kStackSize = 256 * 1024;

// A slot stays used after its function returns and alive drops, until Terminate clears it. The
// links are slot numbers, -1 when unlinked. Slot 32 keeps thread null, since its fiber comes from
// fiber_main.
struct SLOT {
    void (*callback)(int);
    void (*entry)();
    int next, prev;
    uint32_t thread_id;
    plat::Fiber* thread;
    bool alive;
    bool used;
};

SLOT* slots = nullptr;
int current = kMainSlot;
int64_t last_time = 0, current_time = 0;
float load = 0;

void run(void* arg) {
    int i = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    slots[i].entry();
    slots[i].alive = false;
}

// Threads whose function returned are ended by the main thread, which alone may free their stacks.
void end_finished() {
    for (int i = 0; i < kMainSlot; ++i)
        if (slots[i].used && plat::fiber_finished(slots[i].thread)) Terminate(i);
}

// Frees what a slot holds; the fiber must not be the running one.
void clear_slot(int i) {
    if (slots[i].thread) plat::fiber_delete(slots[i].thread);
    std::memset(&slots[i], 0, sizeof(SLOT));
    // Zero is a valid slot number, so the links need -1 after the memset.
    slots[i].next = slots[i].prev = -1;
}

// The search wraps and ends at i itself, so a lone used slot links to itself. With slots 2 and 32
// used, 2 leads to 32, and 32 goes on through 0 and 1 to 2.
int next_live(int i) {
    for (int k = 1; k <= kSlotCount; ++k) {
        int j = (i + k) % kSlotCount;
        if (slots[j].used) return j;
    }
    return i;
}

} // namespace

bool Initialize() {
    Release(); // a table left by an engine that never started
    plat::LockGuard guard(heap_lock());
    slots = new (std::nothrow) SLOT[kSlotCount]();
    if (!slots) return false;
    for (int i = 0; i < kSlotCount; ++i) clear_slot(i);
    current = kMainSlot;
    return true;
}

// Callbacks are not called here; Exit, which reaches them through Terminate, has to run before
// this.
void Release() {
    if (!slots) return;
    plat::LockGuard guard(heap_lock());
    for (int i = 0; i < kMainSlot; ++i)
        if (slots[i].used && i != current) clear_slot(i);
    delete[] slots;
    slots = nullptr;
}

void StartMain() {
    if (!slots) return;
    LogPrintf("MicroThread::メインマイクロスレッドの起動");
    plat::fiber_main();
    slots[kMainSlot].used = true;
    slots[kMainSlot].alive = true;
    slots[kMainSlot].thread_id = kMainSlot;
    current = kMainSlot;
    last_time = current_time = plat::clock_perf_counter();
    UpdateList();
}

void UpdateList() {
    if (!slots) return;
    LogPrintf("MicroThread::UpdateList");
    for (int i = 0; i < kSlotCount; ++i) {
        if (!slots[i].used) continue;
        slots[i].next = next_live(i);
        slots[slots[i].next].prev = i;
        LogPrintf("　[%02d] -> [%02d]", i, slots[i].next);
    }
}

void Switch() {
    if (!slots) return;
    int self = current;
    // Taken before control leaves, so the load spans the time from one Switch call of the main
    // slot to the next, the other threads' turns included.
    int64_t now = plat::clock_perf_counter();
    int to = slots[self].next;
    if (to >= 0 && to != self && slots[to].used) {
        current = to;
        plat::fiber_switch(to == kMainSlot ? plat::fiber_main() : slots[to].thread);
        current = self;
    }
    if (self != kMainSlot) return;
    end_finished();
    int64_t freq = plat::clock_perf_frequency();
    // The interval in units of target frames: at 60 fps, 20 ms gives 0.02 * 60 = 1.2.
    load = static_cast<float>(static_cast<double>(now - last_time) / static_cast<double>(freq) *
                              static_cast<double>(engine_config.target_fps));
    last_time = now;
    current_time = plat::clock_perf_counter();
}

void Terminate(int slot) {
    if (!slots || slot < 0 || slot >= kSlotCount || !slots[slot].used) return;
    LogPrintf("MicroThread::Terminate : [%02d] : {", slot);
    // The callback runs while the slot is still used, so a Create inside it takes a different
    // slot.
    if (slots[slot].callback) slots[slot].callback(0);
    if (slot != kMainSlot)
        clear_slot(slot);
    else
        slots[slot].used = slots[slot].alive = false;
    UpdateList();
    LogPrintf("} : ");
}

void Exit() {
    if (!slots) return;
    for (int i = 0; i < kMainSlot; ++i) {
        if (!slots[i].used) continue;
        LogPrintf("MicroThread::Exit : [%02d] : ", i);
        slots[i].alive = false;
        // The thread sees its flag at its next switch and ends; resume it until it has.
        while (slots[i].used && !plat::fiber_finished(slots[i].thread)) {
            // A Switch made inside the resumed thread starts from current, so it must name that
            // thread's slot.
            current = i;
            plat::fiber_switch(slots[i].thread);
            current = kMainSlot;
            // With alive already cleared, an unfinished thread gets one resume; Terminate then
            // deletes its fiber wherever it stopped.
            if (!slots[i].alive && !plat::fiber_finished(slots[i].thread)) break;
        }
        Terminate(i);
    }
    LogPrintf("MicroThread::全マイクロスレッドの終了");
}

bool IsQuitReady() {
    if (!slots) return true;
    for (int i = 0; i < kMainSlot; ++i)
        if (slots[i].used) return false;
    return true;
}

int Create(void (*entry)(), void (*callback)(int)) {
    if (!slots || !entry) return -1;
    for (int i = 0; i < kMainSlot; ++i) {
        if (slots[i].used) continue;
        plat::Fiber* f = plat::fiber_create(kStackSize, run, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        // Nothing has been written to the slot yet, so it stays free after a failure.
        if (!f) return -1;
        slots[i].entry = entry;
        slots[i].callback = callback;
        slots[i].thread = f;
        slots[i].thread_id = static_cast<uint32_t>(i);
        slots[i].used = slots[i].alive = true;
        UpdateList();
        return i;
    }
    return -1;
}

float main_load() {
    return load;
}

} // namespace MicroThread
