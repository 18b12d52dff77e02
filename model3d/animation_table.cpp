// Key tracks: creation with circular key links, sampling in the four interpolation modes, freeing.
#include "model3d/animation_table.hpp"

#include <cstring>

#include "model3d/slot_table.hpp"
#include "shell/common/memory.hpp"

uint32_t AnimationTable::capacity = 0;
KeyTrack* AnimationTable::table = nullptr;

namespace {

constexpr uint32_t kDefaultCapacity = 65536;
uint32_t entries = 0;    // the capacity the table was made with
uint32_t first_free = 0; // no entry below it is free: the scan for a free entry starts here

// Handles that name no live entry (-1, out of range, a free entry, no table) are all "no track".
KeyTrack* live(uint32_t handle) {
    if (!AnimationTable::table || handle >= entries) return nullptr;
    KeyTrack* k = &AnimationTable::table[handle];
    return k->used ? k : nullptr;
}

float hermite(const AnimationKey* k, float s) {
    const AnimationKey* next = k->next;
    const AnimationKey* prev = k->prev;
    const AnimationKey* after = next->next;
    const float a = k->value, b = next->value;
    const float span = next->time - k->time;
    // Two-key tracks (and equal neighbour times) leave no run to measure a tangent over: flat there.
    const float outSpan = next->time - prev->time;
    const float inSpan = after->time - k->time;
    const float tk = outSpan != 0.0f ? span / outSpan * (b - prev->value) : 0.0f;
    const float tn = inSpan != 0.0f ? span / inSpan * (after->value - a) : 0.0f;
    const float s2 = s * s, s3 = s2 * s;
    const float w01 = 3.0f * s2 - 2.0f * s3;
    const float w00 = 1.0f - w01;
    const float w10 = s3 - 2.0f * s2 + s;
    const float w11 = s3 - s2;
    return w00 * a + w01 * b + w10 * tk + w11 * tn;
}

} // namespace

bool AnimationTable::Initialize() {
    Release(); // what a start that stopped before the shutdown left behind
    table = slot_table_alloc<KeyTrack>(capacity, kDefaultCapacity, &entries);
    first_free = 0;
    if (!table) return false;
    return true;
}

void AnimationTable::Release() {
    if (!table) return;
    for (uint32_t i = 0; i < entries; i++) Free(i);
    EngineFree(table);
    table = nullptr;
    entries = 0;
}

uint32_t AnimationTable::Create(uint32_t keyCount) {
    if (!table || keyCount == 0) return kNoTrack; // a track without keys cannot be sampled
    uint32_t h = first_free;
    while (h < entries && table[h].used) h++;
    first_free = h;
    if (h == entries) return kNoTrack;
    const uint64_t keyBytes = static_cast<uint64_t>(keyCount) * sizeof(AnimationKey);
    if (keyBytes > 0xFFFFFFFFu) return kNoTrack;
    KeyTrack& k = table[h];
    k.keys = static_cast<AnimationKey*>(EngineAlloc(static_cast<uint32_t>(keyBytes)));
    k.coefficients = static_cast<float*>(EngineAlloc(keyCount * static_cast<uint32_t>(sizeof(float))));
    if (!k.keys || !k.coefficients) { // an entry without its keys would be read on the next sample
        EngineFree(k.keys);
        EngineFree(k.coefficients);
        std::memset(&k, 0, sizeof(k));
        return kNoTrack;
    }
    k.used = 1;
    k.keyCount = keyCount;
    for (uint32_t i = 0; i < keyCount; i++) {
        k.keys[i].next = &k.keys[(i + 1) % keyCount];
        k.keys[i].prev = &k.keys[(i + keyCount - 1) % keyCount];
    }
    return h;
}

void AnimationTable::SetKey(uint32_t handle, uint32_t index, float time, float value) {
    KeyTrack* k = live(handle);
    if (!k) return;
    AnimationKey& key = k->keys[index % k->keyCount];
    key.time = time;
    key.value = value;
    k->firstTime = k->keys[0].time;
    k->lastTime = k->keys[k->keyCount - 1].time;
}

AnimationKey* AnimationTable::FindKey(AnimationKey* keys, uint32_t n, float t) {
    if (keys[0].time >= t) return &keys[0];
    if (t >= keys[n - 1].time) return &keys[n - 1];
    int64_t low = 0, high = static_cast<int64_t>(n) - 1;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        if (keys[middle].time > t)
            high = middle - 1;
        else if (t > keys[middle].next->time)
            low = middle + 1;
        else
            return &keys[middle];
    }
    return nullptr;
}

float AnimationTable::Interpolate(uint32_t handle, uint32_t mode, float t, float fallback) {
    KeyTrack* track = live(handle);
    if (!track) return fallback;
    if (t <= track->firstTime) return track->keys[0].value;
    if (t >= track->lastTime) return track->keys[track->keyCount - 1].value;
    const AnimationKey* k = FindKey(track->keys, track->keyCount, t);
    if (!k) return track->keys[0].value; // keys out of order: no segment holds t
    const AnimationKey* next = k->next;
    const float a = k->value, b = next->value;
    const float span = next->time - k->time;
    // Equal values need no fraction; equal times (a duplicated key) step instead of dividing by zero.
    const float s = (a == b || span == 0.0f) ? 0.0f : (t - k->time) / span;
    switch (mode) {
    case kStep:
        return a;
    case kLinear:
        return a + (b - a) * s;
    case kPolynomial: {
        const uint32_t n = track->keyCount;
        float r = track->coefficients[n - 1];
        for (uint32_t i = n - 1; i-- > 0;) r = r * (t - track->keys[i].time) + track->coefficients[i];
        return r;
    }
    case kHermite:
        return hermite(k, s);
    default:
        return fallback;
    }
}

bool AnimationTable::Free(uint32_t handle) {
    KeyTrack* k = live(handle);
    if (!k) return false;
    EngineFree(k->keys);
    EngineFree(k->coefficients);
    std::memset(k, 0, sizeof(*k));
    if (handle < first_free) first_free = handle;
    return true;
}

uint32_t AnimationTable::KeyCount(uint32_t handle) {
    const KeyTrack* k = live(handle);
    return k ? k->keyCount : 0;
}
