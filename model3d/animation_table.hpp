// The global table of scalar key tracks that model animations sample. A track is named by its entry's index;
// kNoTrack (-1) means none.
#pragma once
#include <cstdint>

struct AnimationKey {
    float time;
    float value;
    AnimationKey* prev; // circular: key 0's previous key is the last one
    AnimationKey* next; // circular: the last key's next key is key 0
};

struct KeyTrack {
    uint8_t used;
    float* coefficients; // keyCount values of the polynomial mode; nothing fills them
    AnimationKey* keys;  // sorted by time
    uint32_t keyCount;
    float firstTime;
    float lastTime;
};

namespace AnimationTable {
constexpr uint32_t kNoTrack = 0xFFFFFFFFu;
enum Mode : uint32_t { kStep = 0, kLinear = 1, kPolynomial = 2, kHermite = 3 };

// Entries the table takes at start; 0 means 65,536. A host may preset it.
extern uint32_t capacity;
extern KeyTrack* table;

bool Initialize();
void Release();
// The handle of a free entry with keyCount linked keys; kNoTrack when the table is full or keyCount is 0.
uint32_t Create(uint32_t keyCount);
void SetKey(uint32_t handle, uint32_t index, float time, float value);
// The key k with time(k) <= t <= time(k + 1); null when the keys are not sorted.
AnimationKey* FindKey(AnimationKey* keys, uint32_t n, float t);
float Interpolate(uint32_t handle, uint32_t mode, float t, float fallback);
bool Free(uint32_t handle);
// The keys of a live track; 0 for none.
uint32_t KeyCount(uint32_t handle);
} // namespace AnimationTable
