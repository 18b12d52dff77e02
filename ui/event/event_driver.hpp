// Story events as the game asks for them: a request by message id switches the in-game controller into its event
// sub-states, where the driver plays the requested event and those queued behind it, saves where a script asks for
// it, and hands control back to the scene "main".
#pragma once
#include <cstdint>

constexpr int32_t kEventQueueMax = 64;

// Driver states.
enum EventDriveState : int32_t {
    kDriveRun = 0,  // event_update
    kDriveText = 1, // event_wait_text
    kDriveFinish = 1000,
    kDriveSave = 1100, // 1100-1103 one frame each, 1104 the save
    kDriveSaveNow = 1104,
};

struct EVENT_QUEUE {
    int32_t ids[kEventQueueMax];
    int32_t count;
    int32_t index; // the event being played
    int32_t state; // an EventDriveState
    int32_t return_mode;
};
extern EVENT_QUEUE event_queue;

// The first argument is not used.
void event_request(int32_t unused, int32_t id);
// Plays id after the last queued event; refused with a log line when the queue is full.
void event_queue_push(int32_t id);
void event_begin();
void event_run();
void event_skip_carry_clear();
void event_release_textures();
void event_release_surfaces();
