// 64 sources mixed to 44,100 Hz stereo, each resampled by linear interpolation from its own rate.
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace audio {

namespace {

constexpr int kChunk = 512; // frames decoded at a time

// One slot of the mixer, touched only under mixer_lock. Assigning a fresh Source() frees the slot
// and destroys its decoder in one step.
struct Source {
    bool used = false;
    bool playing = false;
    bool loop = false;
    // True once cur and next hold real frames; rewind clears it so that the next mix fetches both
    // anew.
    bool primed = false;
    bool ended = false; // the decoder gave its last frame
    float gain = 1.0f;
    std::unique_ptr<Decoder> decoder;
    uint64_t step = 0;  // source frames per output frame, 32.32 fixed point
    uint64_t frac = 0;  // position between cur and next, 0.32 fixed point
    // Only rewind sets it back, so it goes on counting when a looped source starts over.
    uint64_t frame = 0; // stream index of cur
    int16_t cur[2] = {}, next[2] = {};
    int16_t buf[kChunk * 2] = {};
    // Both count frames, not samples, so the index into buf is buf_pos times the channel count.
    int buf_len = 0, buf_pos = 0;
};

Source sources[kAudioSources];
bool running = false;

// The next frame of the stream into `out`; false at the end (a looped source starts again).
bool fetch(Source& s, int16_t out[2]) {
    if (s.buf_pos >= s.buf_len) {
        s.buf_pos = 0;
        s.buf_len = s.decoder->read(s.buf, kChunk);
        // A loop restarts here, inside the refill, so the frame after the last one is the first
        // and no gap is mixed. If the read after the seek also gives nothing, the source ends even
        // though it loops, which keeps an empty stream from spinning.
        if (s.buf_len == 0 && s.loop && s.decoder->seek(0)) s.buf_len = s.decoder->read(s.buf, kChunk);
        if (s.buf_len == 0) return false;
    }
    const int16_t* f = s.buf + s.buf_pos * s.decoder->channels();
    out[0] = f[0];
    out[1] = s.decoder->channels() == 2 ? f[1] : f[0];
    s.buf_pos++;
    return true;
}

// Besides moving the decoder, this drops the buffered frames and the interpolation pair, or sound
// from the old position would still be heard after the jump.
void rewind(Source& s, uint64_t frame) {
    s.decoder->seek(frame);
    s.frame = frame;
    s.buf_len = s.buf_pos = 0;
    s.frac = 0;
    s.primed = false;
    s.ended = false;
}

// Moves cur one frame on; false when the source has run out.
bool advance(Source& s) {
    if (s.ended) return false;
    s.cur[0] = s.next[0];
    s.cur[1] = s.next[1];
    s.frame++;
    // Running dry here is not yet the end: the last real frame has just moved into cur and still
    // has to be played, fading towards zeros in next. The following call sees ended and returns
    // false.
    if (!fetch(s, s.next)) {
        s.next[0] = s.next[1] = 0;
        s.ended = true;
    }
    return true;
}

// Adds one source into acc without clearing it, so sources sum up. Position, fraction and frame
// pair stay in the Source, so a halted sound resumes exactly where it stopped, between two frames
// if need be.
void mix_source(Source& s, int32_t* acc, int frames) {
    if (!s.primed) {
        if (!fetch(s, s.cur)) {
            s.playing = false;
            rewind(s, 0);
            return;
        }
        // A sound of a single frame has no partner to interpolate towards, so silence takes its
        // place.
        if (!fetch(s, s.next)) {
            s.next[0] = s.next[1] = 0;
            s.ended = true;
        }
        s.primed = true;
    }
    for (int i = 0; i < frames; i++) {
        float t = static_cast<float>(s.frac) * (1.0f / 4294967296.0f);
        float l = s.cur[0] + (s.next[0] - s.cur[0]) * t;
        float r = s.cur[1] + (s.next[1] - s.cur[1]) * t;
        // The sum cannot overflow: 64 sources at a full 32,768 reach 2,097,152, far inside 32
        // bits.
        acc[2 * i] += static_cast<int32_t>(l * s.gain);
        acc[2 * i + 1] += static_cast<int32_t>(r * s.gain);
        s.frac += s.step;
        // A loop, not a single test, because a source faster than the output passes several frames
        // per step: at 96,000 Hz the step is about 2.18, so two or three frames go by each time.
        while (s.frac >= (1ull << 32)) {
            s.frac -= 1ull << 32;
            if (!advance(s)) {
                // A sound that ran out stops and is ready to play again from its start.
                s.playing = false;
                rewind(s, 0);
                return;
            }
        }
    }
}

// Turns a source number into its slot, or null when it is out of range or free, so calls with the
// -1 of a failed claim do nothing. The caller holds the lock.
Source* live(int id) {
    if (id < 0 || id >= kAudioSources || !sources[id].used) return nullptr;
    return &sources[id];
}

} // namespace

// The mutex is not recursive: code that already holds it must not call the audio_source functions,
// which lock it themselves.
std::mutex& mixer_lock() {
    static std::mutex m;
    return m;
}

bool mixer_running() {
    return running;
}

void mixer_start() {
    std::lock_guard g(mixer_lock());
    running = true;
}

void mixer_stop() {
    std::lock_guard g(mixer_lock());
    for (Source& s : sources) s = Source();
    running = false;
}

int source_claim(std::unique_ptr<Decoder> decoder) {
    if (!decoder) return -1;
    std::lock_guard g(mixer_lock());
    // Tested under the lock, so no source can be claimed after mixer_stop has cleared the slots.
    if (!running) return -1;
    for (int i = 0; i < kAudioSources; i++) {
        Source& s = sources[i];
        if (s.used) continue;
        s = Source();
        s.used = true;
        // The rate is widened to 64 bits before the shift; 22,050 Hz gives 2,147,483,648, half a
        // source frame per output frame. It must be read before the move below, which leaves
        // decoder null.
        s.step = (static_cast<uint64_t>(decoder->rate()) << 32) / kAudioRate;
        s.decoder = std::move(decoder);
        return i;
    }
    return -1;
}

void mixer_render_locked(int16_t* out, int frames) {
    // Static to keep 32 KB off the callback's stack; sharing it is sound only because the caller
    // holds the lock.
    static int32_t acc[2 * 4096];
    while (frames > 0) {
        // Longer requests are cut to fit acc: 10,000 frames are mixed as 4,096, 4,096 and 1,808.
        int n = std::min(frames, 4096);
        std::memset(acc, 0, sizeof(int32_t) * 2 * n);
        for (Source& s : sources) {
            if (s.used && s.playing) mix_source(s, acc, n);
        }
        // Clipping waits until all sources are summed, so loud sounds of opposite sign can cancel
        // first; a sum of 40,000 becomes 32,767.
        for (int i = 0; i < 2 * n; i++) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
        out += 2 * n;
        frames -= n;
    }
}

} // namespace audio

using namespace audio;

int32_t audio_volume_curve(float v) {
    if (!(v >= 0.0f)) return kVolumeMin; // below 0, or not a number
    if (v > 100.0f) return kVolumeMax;
    float d = 100.0f - v;
    // For example, 50 gives -2,500, which is -25 dB, and 0 gives -10,000, exactly kVolumeMin.
    return -static_cast<int32_t>(d * d);
}

int audio_buffer_create(const WavFormat& format, const void* samples, uint32_t bytes) {
    // An unusable format yields a null decoder, which source_claim turns into -1. The samples are
    // copied, so the caller may free them afterwards.
    return source_claim(make_pcm_decoder(format, static_cast<const uint8_t*>(samples), bytes, true));
}

void audio_source_play(int id, bool loop) {
    std::lock_guard g(mixer_lock());
    // On a source that already plays this changes only the loop flag and leaves the position
    // alone, which Player::start relies on.
    if (Source* s = live(id)) {
        s->loop = loop;
        s->playing = true;
    }
}

void audio_source_halt(int id) {
    std::lock_guard g(mixer_lock());
    if (Source* s = live(id)) s->playing = false;
}

bool audio_source_is_playing(int id) {
    std::lock_guard g(mixer_lock());
    Source* s = live(id);
    return s && s->playing;
}

uint64_t audio_source_position(int id) {
    std::lock_guard g(mixer_lock());
    Source* s = live(id);
    return s ? s->frame : 0;
}

void audio_source_set_position(int id, uint64_t frame) {
    std::lock_guard g(mixer_lock());
    if (Source* s = live(id)) rewind(*s, frame);
}

void audio_source_set_volume(int id, int32_t hundredths_db) {
    std::lock_guard g(mixer_lock());
    if (Source* s = live(id)) {
        hundredths_db = std::clamp(hundredths_db, kVolumeMin, kVolumeMax);
        // Amplitude is 10^(dB / 20), hence the division by 2,000 for hundredths: -600 gives about
        // 0.5. The minimum is made exactly 0, as the formula would leave 0.00001.
        s->gain = hundredths_db <= kVolumeMin ? 0.0f : static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
    }
}

void audio_source_release(int id) {
    std::lock_guard g(mixer_lock());
    // The decoder is destroyed under the lock, so the callback cannot be reading from it at that
    // moment.
    if (Source* s = live(id)) *s = Source();
}

int audio_sources_in_use() {
    std::lock_guard g(mixer_lock());
    int n = 0;
    for (const Source& s : sources) n += s.used;
    return n;
}

} // namespace plat
