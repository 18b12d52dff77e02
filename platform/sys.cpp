#include "platform/sys.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

namespace {

std::string lock_file_name(const char* name) {
    // FNV-1a over the name's bytes: the name is the window title, which may hold any CP932 bytes.
    uint64_t h = 1469598103934665603ULL;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : ""); *p; ++p) {
        h ^= *p;
        h *= 1099511628211ULL;
    }
    char file[40];
    std::snprintf(file, sizeof(file), "/qx-%016llx.lock", static_cast<unsigned long long>(h));
    return file;
}

std::string temp_folder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
}

} // namespace

std::string instance_lock_path(const char* name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    return (dir && dir[0] == '/' ? std::string(dir) : temp_folder()) + lock_file_name(name);
}

int instance_lock_acquire(const char* name) {
    // The runtime folder first; when no lock file can be made there, the temporary folder.
    std::string paths[] = {instance_lock_path(name), temp_folder() + lock_file_name(name)};
    for (const std::string& path : paths) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            // Only a lock held by another process means another copy; any other failure is no answer at all.
            if (err == EWOULDBLOCK) return kLockHeld;
            continue;
        }
        return fd;
    }
    return kLockUnavailable;
}

void instance_lock_release(int handle) {
    if (handle >= 0) close(handle); // the file stays: removing it could split two later starts onto two files
}

namespace {

// The calling thread's pin: the processors it had before, and the one it keeps.
struct Pin {
    bool on = false;
    int widened = 0; // AllProcessors scopes open on this thread
    cpu_set_t before, one;
};
thread_local Pin pin;

// Some libraries widen the threads they start to every processor of the machine (a driver's shader-cache worker
// does), which would take the process off the processors it was started on. Every other thread of the process is
// put back on them.
void keep_other_threads_on(const cpu_set_t& allowed) {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    while (const dirent* e = readdir(tasks)) {
        char* end = nullptr;
        const long tid = std::strtol(e->d_name, &end, 10);
        if (tid <= 0 || *end || tid == self) continue;
        cpu_set_t now;
        CPU_ZERO(&now);
        if (sched_getaffinity(static_cast<pid_t>(tid), sizeof(now), &now) == 0 && !CPU_EQUAL(&now, &allowed))
            sched_setaffinity(static_cast<pid_t>(tid), sizeof(allowed), &allowed);
    }
    closedir(tasks);
}

} // namespace

bool thread_pin_first_processor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof(one), &one) != 0) return false;
        if (!pin.on) pin.before = allowed; // a second pin keeps what the thread had at first
        pin.one = one;
        pin.on = true;
        return true;
    }
    return false;
}

AllProcessors::AllProcessors() {
    if (pin.on && pin.widened++ == 0) sched_setaffinity(0, sizeof(pin.before), &pin.before);
}

AllProcessors::~AllProcessors() {
    if (pin.on && --pin.widened == 0) {
        keep_other_threads_on(pin.before);
        sched_setaffinity(0, sizeof(pin.one), &pin.one);
    }
}

bool com_initialize() {
    return true;
}
void com_uninitialize() {}
void beep_exclamation() {}

bool env_switch_on(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

} // namespace plat
