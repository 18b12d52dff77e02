// Process services: the single-instance lock, the thread's processor, COM (nothing to do here).
#pragma once
#include <string>

namespace plat {

// Takes the lock named by the (CP932) name without waiting: an exclusive lock on a file in $XDG_RUNTIME_DIR (or,
// when none can be made there, the temporary folder) whose name is a hash of the name. The handle (>= 0),
// kLockHeld when another process holds it, or kLockUnavailable when no lock file can be made at all. The lock ends
// with the process, or with instance_lock_release.
constexpr int kLockHeld = -1;
constexpr int kLockUnavailable = -2;
int instance_lock_acquire(const char* name);
void instance_lock_release(int handle);
// The lock file's path for a name (UTF-8).
std::string instance_lock_path(const char* name);

// Keeps the calling thread on the first processor it may use. False when the system refuses.
bool thread_pin_first_processor();

// Threads inherit their maker's processors, so those that the libraries start (the sound output, the renderer's
// workers) would share the pinned thread's one processor. While one of these lives, a pinned thread may run on
// every processor it had before the pin; elsewhere it does nothing. When the last one ends, every other thread of the
// process that a library widened beyond those processors is put back on them.
class AllProcessors {
public:
    AllProcessors();
    ~AllProcessors();
    AllProcessors(const AllProcessors&) = delete;
    AllProcessors& operator=(const AllProcessors&) = delete;
};

// The apartment start and end of the component system; nothing needs it here.
bool com_initialize();
void com_uninitialize();

// True when the environment holds `name`=1: the switches a developer or a test sets from outside.
bool env_switch_on(const char* name);

// The system's alert sound; there is none to give.
void beep_exclamation();

} // namespace plat
