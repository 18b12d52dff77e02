// The services the engine can start but this program never does (media, music, the MCI player, fibers), and
// the engine's own random generator. Media and the player have no way to open anything here; music reports that
// its system is not available, so its own failure path runs if it is ever asked for.
#include <cstring>
#include <new>

#include "platform/fiber.hpp"
#include "platform/lock.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/services/engine_services.hpp"

namespace {

constexpr int kMediaSlots = 64;
constexpr int kMusicSlots = 64;

struct MEDIA_SLOT {
    int32_t refs;
    char path[260];
    uint8_t loop, temporary;
};
struct MUSIC_SLOT {
    int32_t refs;
    uint8_t playing;
};

MEDIA_SLOT* media = nullptr;
MUSIC_SLOT* music = nullptr;

struct MCI_PLAYER {
    uint32_t device;
    bool open, playing, loop;
};
MCI_PLAYER mci = {};

bool fiber_block = false;

plat::CriticalSection random_lock;
uint32_t mt[624];
int mt_next = 625;

} // namespace

namespace GameMedia {

bool Initialize() {
    LogBlue("GameMediaクラスの初期化");
    LogPrintf("メディア用メモリ確保");
    media = new (std::nothrow) MEDIA_SLOT[kMediaSlots]();
    if (!media) {
        LogRed("　　　メディア用メモリの確保に失敗");
        return false;
    }
    return true;
}

void ReleaseSlot(int slot) {
    if (!media || slot < 0 || slot >= kMediaSlots || media[slot].refs <= 0) return;
    if (--media[slot].refs == 0) std::memset(&media[slot], 0, sizeof(MEDIA_SLOT));
}

void Release() {
    LogBlue("GameMediaクラスの解放");
    if (!media) return;
    for (int i = 0; i < kMediaSlots; ++i)
        while (media[i].refs > 0) ReleaseSlot(i);
    delete[] media;
    media = nullptr;
}

void OnGraphEvent() {} // no medium is ever playing

} // namespace GameMedia

namespace GameMusic {

bool Initialize() {
    LogBlue("GameMusicクラスの初期化");
    LogPrintf("ミュージック用メモリ確保");
    music = new (std::nothrow) MUSIC_SLOT[kMusicSlots]();
    if (!music) return false;
    LogRed("　エラー : DirectMusicLoaderの生成に失敗");
    return false;
}

void Stop(int slot) {
    if (music && slot >= 0 && slot < kMusicSlots) music[slot].playing = 0;
}

void ReleaseSlot(int slot) {
    if (!music || slot < 0 || slot >= kMusicSlots || music[slot].refs <= 0) return;
    if (--music[slot].refs == 0) {
        Stop(slot);
        music[slot] = MUSIC_SLOT{};
    }
}

void Release() {
    LogBlue("GameMusicクラスの解放");
    if (music) {
        for (int i = 0; i < kMusicSlots; ++i) {
            if (music[i].refs <= 0) continue;
            LogPrintf("Music Destroy [ No.%u ]", static_cast<unsigned>(i));
            music[i].refs = 1;
            ReleaseSlot(i);
        }
        delete[] music;
        music = nullptr;
    }
    // The shared sound interface, the performance and the loader go last.
    for (const char* line : {"　■ DirectSoundを解体", "　■ DirectMusicを解体", "　■ DirectMusicLoaderを解体"}) {
        LogPrintf("%s", line);
        LogBreak();
    }
}

} // namespace GameMusic

void MciPlayerNotify(uintptr_t flags, intptr_t device) {
    if (mci.open && static_cast<uint32_t>(device) == mci.device && flags == plat::kMciNotifySuccessful && mci.loop)
        MciPlayerReplay();
}

void MciPlayerReplay() {
    // No track can be opened here, so a replay finds nothing to play and closes the player.
    MciPlayerClose();
}

void MciPlayerClose() {
    if (!mci.open) return;
    mci = MCI_PLAYER{};
}

namespace GameFiber {
bool Initialize() {
    plat::fiber_main();
    fiber_block = true;
    return true;
}
void Release() {
    fiber_block = false;
}
} // namespace GameFiber

void SeedRandom(uint32_t seed) {
    plat::LockGuard guard(random_lock);
    mt[0] = seed;
    for (uint32_t i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
    mt_next = 624;
}

const uint32_t* mt_state() {
    return mt;
}
int mt_index() {
    return mt_next;
}
