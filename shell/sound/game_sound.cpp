// The sound device and the sound objects: players of the built-in sound library, or buffer sounds of WAV data when
// the library is not there.
#include "shell/sound/game_sound.hpp"

#include <cstring>

#include "platform/lock.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

// Hands out sounds as indexes into one fixed table. GameSound::Initialize makes the table, opens
// the device and tries the library; the two Create calls then take a record and fill it with
// either a player or a mixer source. Playback calls look the handle up through live and forward to
// the player if there is one, otherwise they drive the source. VelaSound::Release gives a record
// back, and GameSound::Release destroys whatever is left before closing the library and the
// device.
VELA_SOUND* table = nullptr;
bool device_ready = false;
const plat::SoundLibrary* library = nullptr;
// Separate from library because initialize can fail after a successful load. Sounds are then made
// as buffers, though library is not null.
bool library_ready = false;

// Held by the callers of take_record and drop_record, which do not lock for themselves.
plat::CriticalSection& sound_lock() {
    static plat::CriticalSection cs;
    return cs;
}

// Rejects -1, indexes out of range, unused records and a missing table. Callers can therefore pass
// on the -1 of a failed creation, and nothing happens.
VELA_SOUND* live(int handle) {
    if (!table || handle < 0 || handle >= kSoundObjectCount || !table[handle].used) return nullptr;
    return &table[handle];
}

void clear_record(VELA_SOUND* rec) {
    std::memset(rec, 0, sizeof(*rec));
    // CreateBuffer accepts 0 as a source number, so the zeros from memset would not mean "none".
    for (int32_t& b : rec->buffers) b = -1;
}

// The first unused record, taken with one reference; -1 when all are in use.
int take_record() {
    if (!table) return -1;
    for (int i = 0; i < kSoundObjectCount; i++) {
        if (table[i].used) continue;
        // The lowest free index is taken, so a released handle soon names another sound. Owners
        // must forget a handle once they release it, as the music code does by setting its own to
        // -1.
        clear_record(&table[i]);
        table[i].used = 1;
        table[i].ref_count = 1;
        return i;
    }
    LogRed("空きサウンドが見つかりませんでした");
    log_txt_printf("空きサウンドが見つかりませんでした\n");
    return -1;
}

// Frees what the record holds and clears it; true when it held a sound.
bool destroy(VELA_SOUND* rec) {
    if (rec->player) {
        rec->player->Stop();
        rec->player->Release();
    }
    // buffer_count is 0 for player sounds and for failed creations, so no source is released for
    // them.
    for (int i = 0; i < rec->buffer_count; i++) plat::audio_source_release(rec->buffers[i]);
    if (rec->file) FileClose(rec->file);
    // Has to be read before clear_record zeroes the flag.
    bool held = rec->used;
    clear_record(rec);
    return held;
}

// Undoes take_record after a failed creation. destroy frees only the parts already set, so this
// works at any stage, but handle must be a taken index because it is not checked.
void drop_record(int handle) {
    VELA_SOUND* rec = &table[handle];
    rec->ref_count = 1;
    destroy(rec);
}

} // namespace

// A second call keeps the table and the sounds in it. If the device fails to open, the table stays
// allocated until Release, and without device_ready the Create calls return -1.
bool GameSound::Initialize() {
    LogTitle("GameSoundクラスの初期化");
    if (!table) {
        table = static_cast<VELA_SOUND*>(EngineAlloc(sizeof(VELA_SOUND) * kSoundObjectCount));
        if (!table) {
            LogRed("Failed!");
            return false;
        }
        for (int i = 0; i < kSoundObjectCount; i++) clear_record(&table[i]);
    }
    if (!plat::audio_open()) {
        LogPrintf("%s", plat::audio_error());
        LogRed("Failed!");
        return false;
    }
    device_ready = true;
    LogCaps();
    if (game_dir[0]) plat::set_current_dir(game_dir);
    // A missing library does not fail the start, since library_ready stays false and buffer sounds
    // take over.
    VelaSound::LoadAyame();
    return true;
}

// Once loaded, the library is not initialized again until GameSound::Release clears the pointer.
void VelaSound::LoadAyame() {
    if (library) return;
    library = plat::sound_library_load();
    if (library) library_ready = library->initialize();
}

// Ignores reference counts. Players go before the library that made them, and sources before the
// device closes. Handles still held elsewhere turn dead, because live finds no table.
void GameSound::Release() {
    LogTitle("GameSoundクラスの解放");
    if (table) {
        for (int i = 0; i < kSoundObjectCount; i++) {
            table[i].ref_count = 1;
            if (destroy(&table[i])) LogPrintf("Sound Destroy [ No.%u ]", static_cast<unsigned>(i));
        }
        EngineFree(table);
        table = nullptr;
    }
    if (library) library->uninitialize();
    library = nullptr;
    library_ready = false;
    plat::audio_close();
    device_ready = false;
}

bool VelaSound::ParseWav(const void* data, uint32_t size, plat::WavFormat* format, const uint8_t** samples,
                         uint32_t* sample_bytes) {
    return plat::wav_parse(data, size, format, samples, sample_bytes);
}

// CreateFromFile frees data as soon as this returns, so the record must not point into it; it
// keeps only the source number. buffer_count is set last, so a failure leaves destroy nothing to
// release.
bool GameSound::CreateBuffer(VELA_SOUND* rec, const void* data, uint32_t size) {
    plat::WavFormat format;
    const uint8_t* samples;
    uint32_t bytes;
    if (!VelaSound::ParseWav(data, size, &format, &samples, &bytes)) return false;
    int source = plat::audio_buffer_create(format, samples, bytes);
    if (source < 0) return false;
    plat::audio_source_set_position(source, 0);
    plat::audio_source_set_volume(source, plat::kVolumeMax);
    rec->buffers[0] = source;
    rec->buffer_count = 1;
    return true;
}

int VelaSound::CreateFromFile(const char* path) {
    plat::LockGuard guard(sound_lock());
    LogBlue("VelaSound::CreateFromFile");
    LogPrintf("%s", path);
    if (!device_ready) return -1;
    int h = take_record();
    if (h < 0) return -1;
    VELA_SOUND* rec = &table[h];
    // Kept in the record so that drop_record closes the file on each failure path below.
    rec->file = FileOpen(path);
    if (!rec->file) {
        log_txt_printf("ファイル読み込みに失敗しました\n");
        LogRed("ファイル読み込みに失敗しました");
        drop_record(h);
        return -1;
    }
    if (library_ready) {
        // Offset and size are passed along with the path, so the sound may be one part of a larger
        // file.
        rec->player = library->create_from_file(rec->file->path, rec->file->offset, rec->file->size, 1);
        if (!rec->player) {
            char text[512];
            library->get_last_error(text);
            LogRed("Ayameインターフェースの確保に失敗しました");
            LogPrintf("%s", text);
            log_txt_printf("Ayameインターフェースの確保に失敗しました\n%s\n", text);
            drop_record(h); // closes the file
            return -1;
        }
    } else {
        uint32_t size = rec->file->size;
        // An empty file still asks for one byte, so a null result can be read as lack of memory.
        void* data = EngineAlloc(size ? size : 1);
        if (!data) {
            LogRed("メモリ確保に失敗しました [%dKB]", static_cast<int>(size / 1024));
            drop_record(h);
            return -1;
        }
        // A short read counts as failure, and the partial data is not parsed.
        bool ok = FileRead(rec->file, size, data) == size && GameSound::CreateBuffer(rec, data, size);
        EngineFree(data);
        if (!ok) {
            LogRed("Failed!");
            drop_record(h);
            return -1;
        }
    }
    LogGreen("Success!");
    FileClose(rec->file);
    // Without this, destroy would close the file a second time.
    rec->file = nullptr;
    std::snprintf(rec->name, sizeof(rec->name), "%s", path);
    return h;
}

// data stays the caller's and is not freed here on success or failure.
int VelaSound::CreateFromMemory(const void* data, uint32_t size) {
    plat::LockGuard guard(sound_lock());
    LogBlue("VelaSound::CreateFromMemory");
    if (!device_ready) return -1;
    int h = take_record();
    if (h < 0) return -1;
    VELA_SOUND* rec = &table[h];
    bool ok;
    if (library_ready) {
        rec->player = library->create_from_memory(data, size, 1);
        ok = rec->player != nullptr;
        if (!ok) {
            char text[512];
            library->get_last_error(text);
            LogRed("Ayameインターフェースの確保に失敗しました");
            LogPrintf("%s", text);
            log_txt_printf("Ayameインターフェースの確保に失敗しました\n%s\n", text);
        }
    } else {
        ok = GameSound::CreateBuffer(rec, data, size);
        if (!ok) LogRed("Failed!");
    }
    if (!ok) {
        drop_record(h);
        return -1;
    }
    LogGreen("Success!");
    std::snprintf(rec->name, sizeof(rec->name), "CreateFromMemory");
    return h;
}

namespace {

// Play and PlayLoop of a buffer sound: from the start, with the loop flag as asked.
void play_buffer(VELA_SOUND* rec, bool loop) {
    // Clearing paused makes the next Pause halt the sound instead of resuming from an old
    // position. The loop flag is stored because Pause needs it when it restarts the source.
    rec->saved_position = 0;
    rec->loop = loop ? 1 : 0;
    rec->paused = 0;
    plat::audio_source_play(rec->buffers[0], loop);
}

} // namespace

void VelaSound::Play(int handle) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    if (rec->player) return rec->player->Play();
    play_buffer(rec, false);
}

void VelaSound::PlayLoop(int handle) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    if (rec->player) return rec->player->PlayLoop();
    play_buffer(rec, true);
}

void VelaSound::Stop(int handle) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    if (rec->player) return rec->player->Stop();
    plat::audio_source_halt(rec->buffers[0]);
    plat::audio_source_set_position(rec->buffers[0], 0);
    rec->saved_position = 0;
    rec->paused = 0;
}

// A toggle for buffer sounds. If the first call halts at position 48000, the second sets 48000
// again and plays on with the stored loop flag. For library sounds the player keeps its own pause
// state, and the record's fields are not touched.
void VelaSound::Pause(int handle) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    if (rec->player) return rec->player->Pause();
    int source = rec->buffers[0];
    if (!rec->paused) {
        rec->saved_position = plat::audio_source_position(source);
        plat::audio_source_halt(source);
        rec->paused = 1;
    } else {
        rec->paused = 0;
        plat::audio_source_set_position(source, rec->saved_position);
        plat::audio_source_play(source, rec->loop != 0);
    }
}

int VelaSound::IsPlaying(int handle) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return 0;
    if (rec->player) return rec->player->IsPlaying();
    return plat::audio_source_is_playing(rec->buffers[0]) ? 1 : 0;
}

// The player gets the volume as given, while a mixer source gets it through audio_volume_curve.
void VelaSound::SetVolume(int handle, float volume) {
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    if (rec->player) return rec->player->SetVolume(volume);
    plat::audio_source_set_volume(rec->buffers[0], plat::audio_volume_curve(volume));
}

// A new record has one reference, so one Release takes it from 1 to 0 and destroys it. Repeating
// the call on a freed handle does nothing while the record stays unused.
void VelaSound::Release(int handle) {
    plat::LockGuard guard(sound_lock());
    VELA_SOUND* rec = live(handle);
    if (!rec) return;
    LogRed("VelaSound::Release");
    LogPrintf(" : [ No.%u ]", static_cast<unsigned>(handle));
    if (--rec->ref_count > 0) return;
    destroy(rec);
}

bool sound_device_ready() {
    return device_ready;
}
bool sound_library_ready() {
    return library_ready;
}
// Points into the table itself, so the contents are cleared when the sound is released and the
// pointer dies with the table.
const VELA_SOUND* sound_object(int handle) {
    return live(handle);
}
