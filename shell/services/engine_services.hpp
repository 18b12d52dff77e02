// The engine's services beside graphics, input and sound: the network service (no connection is ever made), the
// co-operative micro threads, media, music and the MCI player (never started by this program), the input-method
// front end, fibers and the engine's own Mersenne Twister generator.
#pragma once
#include <cstdint>

#include "platform/window.hpp"

namespace GameNetwork {

struct HOST_INFO {
    char name[256];
    char aliases[16][256];
    char addresses[16][64]; // dotted
    int32_t addr_type;
    int32_t addr_length;
    uint8_t first_address[4];
};

struct CONNECTION {
    int sock;
    uint8_t peer[16];
    int32_t peer_length;
    HOST_INFO host;
    char dotted[64];
    uint8_t writable, readable;
    uint8_t* pending;
    uint32_t pending_size;
    CONNECTION* next;
};

enum : uint32_t { kEventRead = 1, kEventWrite = 2, kEventAccept = 8, kEventClose = 32 };

bool Initialize();
void Reset();
// Resolves a host name or dotted address; false and the error text on failure. out may be null.
bool ResolveHost(const char* host, HOST_INFO* out);
// One socket event: the low 16 bits of `event` the event, the high 16 bits its error code.
void OnSocket(uintptr_t sock, intptr_t event);
bool Accept();
// Bytes sent, 0 when the socket cannot send now (or is unknown), -1 on error, -2 when the peer has closed.
int Send(const void* data, int length, int sock);
void AddConnection(const CONNECTION& record);
void RemoveConnection(CONNECTION* record);
void CloseClient();
void CloseAll();
// Puts the Japanese text of the code into the error buffer; an unknown code leaves it as it was.
void ErrorText(int code);
const char* error_buffer();
int connection_count();
// The end of the network system (after CloseAll and CloseClient).
void Cleanup();
void set_callbacks(void (*on_read)(CONNECTION*), void (*on_write)(CONNECTION*), void (*on_accept)(CONNECTION*),
                   void (*on_close)(CONNECTION*));

} // namespace GameNetwork

namespace MicroThread {

constexpr int kSlotCount = 33;
constexpr int kMainSlot = 32;

bool Initialize();
// Frees the table (after Exit).
void Release();
void StartMain();
void UpdateList();
void Switch();
void Terminate(int slot);
void Exit();
bool IsQuitReady();
// Starts a thread in a free slot 0-31 that runs entry(); callback(0) is called when it ends. The slot, or -1.
int Create(void (*entry)(), void (*callback)(int));
// The load measured by the last switch of the main thread.
float main_load();

} // namespace MicroThread

namespace GameMedia {
bool Initialize();
void Release();
void ReleaseSlot(int slot);
void OnGraphEvent();
} // namespace GameMedia

namespace GameMusic {
bool Initialize();
void Release();
void ReleaseSlot(int slot);
void Stop(int slot);
} // namespace GameMusic

// The MCI player's notification (from the window procedure) and its close.
void MciPlayerNotify(uintptr_t flags, intptr_t device);
void MciPlayerReplay();
void MciPlayerClose();

namespace FEP {
constexpr int kTextLimit = 2048;
bool Initialize(plat::Window* window);
void Release();
void Close();
void OnChar(uint8_t c);
void DeleteLast();
const char* text();
int length();
} // namespace FEP

namespace GameFiber {
bool Initialize();
void Release();
} // namespace GameFiber

void SeedRandom(uint32_t seed);
// The engine generator's state, for tests.
const uint32_t* mt_state();
int mt_index();
