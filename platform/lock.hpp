// A process-wide lock that the owning thread may take again (the engine's critical sections).
#pragma once
#include <mutex>

namespace plat {

class CriticalSection {
public:
    void enter() { m_.lock(); }
    void leave() { m_.unlock(); }

private:
    std::recursive_mutex m_;
};

class LockGuard {
public:
    explicit LockGuard(CriticalSection& cs) : cs_(cs) { cs_.enter(); }
    ~LockGuard() { cs_.leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    CriticalSection& cs_;
};

} // namespace plat
