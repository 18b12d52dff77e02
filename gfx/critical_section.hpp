// The engine's locks: one per manager family that takes part in device-loss recovery, the effect list's, and the
// one the game's font code takes around making and releasing its fonts.
// They exist before the program's main code runs and are taken on the one game thread, never contended.
#pragma once
#include "platform/lock.hpp"

class CCriticalSection {
public:
    CCriticalSection() = default;
    virtual ~CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() { section_.enter(); }
    void Leave() { section_.leave(); }

private:
    plat::CriticalSection section_;
};

// Holds a lock for the rest of the scope, also when the scope is left by an exception.
class CSectionLock {
public:
    explicit CSectionLock(CCriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~CSectionLock() { cs_.Leave(); }
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

private:
    CCriticalSection& cs_;
};

extern CCriticalSection texture_lock;
extern CCriticalSection surface_lock;
extern CCriticalSection point2d_lock;
extern CCriticalSection point3d_lock;
extern CCriticalSection line2d_lock;
extern CCriticalSection line3d_lock;
extern CCriticalSection primitive2d_lock;
extern CCriticalSection primitive3d_lock;
extern CCriticalSection sprite2d_lock;
extern CCriticalSection sprite3d_lock;
extern CCriticalSection effect_list_lock;
extern CCriticalSection font_lock;
