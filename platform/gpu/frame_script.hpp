// Frames that repeat themselves. A frame's script is what the device was asked to do between two Presents, each
// step written down whole: its kind, its values, the vertices, every state it draws with and the textures it reads
// and writes by their GL names. When a script comes again and the second run left every texture it wrote as it
// found it, running the script once more from there changes nothing: while the game keeps sending that script, the
// device holds its steps back and shows the back buffer as it stands. The first step that differs from the script
// sends the held steps after all, and the device carries on as usual.
//
// This class keeps the books (the scripts, the comparison, the textures written, when to check); the device does
// the holding, the sending and the checking of the textures' pixels.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "platform/gpu/gpu_types.hpp"

namespace plat::gpu {

// One step's description, built up from plain values.
class StepKey {
public:
    template <class T> StepKey& put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        return put_bytes(&v, sizeof(T));
    }
    StepKey& put_bytes(const void* p, size_t n) {
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        if (n) std::memcpy(bytes_.data() + at, p, n);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

// A texture a frame wrote, as the device reads it back: GL name, size and format.
struct WrittenTexture {
    uint32_t width = 0, height = 0;
    Format format = FMT_UNKNOWN;
};

class FrameScript {
public:
    // live: every frame runs; checking: this frame runs to see whether it leaves its textures as they were;
    // holding: the frames are the script's, held back step by step.
    enum class Mode { live, checking, holding };
    Mode mode() const { return mode_; }

    // A step of the frame. While holding, true when it is the script's next step: the device holds it back. False
    // otherwise; while holding that means the device must send the held steps first (then call sent()).
    bool step(const StepKey& key);
    // The held steps have been sent: the frame goes on as a live one, with them as its first steps. same_steps: it
    // was not a differing step that needed them but one of the script's own (a read), so checks wait a while.
    void sent(bool same_steps = false);
    // The step just made wrote the texture (every write is told, held steps included).
    void wrote(uint32_t gl_name, const WrittenTexture& t);
    // The frame did something that holding back cannot stand for (an upload, a depth surface, a texture deleted):
    // it can serve as no script.
    void unrepeatable() { repeatable_ = false; }

    // At the end of the frame (its Present given as a step first). What the device is to do:
    enum class End {
        shown,    // the frame ran; nothing more
        snapshot, // keep the written textures' pixels: the next frame is checked against them
        compare,  // compare the written textures with what was kept, then call checked()
        skipped,  // every step was the script's: nothing was sent, the back buffer holds the frame already
    };
    End end_frame();
    // The outcome of a comparison: the frame left what it wrote unchanged (the script is taken), or not.
    void checked(bool unchanged);
    // The textures whose pixels to keep (after End::snapshot) or to compare (after End::compare).
    const std::map<uint32_t, WrittenTexture>& report() const { return report_; }
    // Forget everything: the next frames start afresh (a reset, a lost window).
    void forget();
    // Steps held so far in this frame.
    size_t held() const { return held_; }

    // A failed check waits this many frames before the next (doubling, up to the cap, until the script changes), so
    // that a picture that changes while its script does not costs its comparisons rarely.
    static constexpr int kFirstRest = 8, kMostRest = 512;
    // A frame whose steps come to more bytes than this is not followed.
    static constexpr size_t kMostBytes = size_t{8} << 20;

private:
    void begin_frame();
    void back_off();

    Mode mode_ = Mode::live;
    std::vector<uint8_t> steps_, last_;    // this frame's steps and the last frame's (or the script)
    std::vector<size_t> ends_, last_ends_; // where each step ends
    size_t held_ = 0;                      // holding: the script's steps matched so far
    bool repeatable_ = true, last_repeatable_ = false;
    std::map<uint32_t, WrittenTexture> written_; // this frame's (checking: the ones kept)
    std::map<uint32_t, WrittenTexture> kept_, report_;
    int rest_ = 0, next_rest_ = kFirstRest;
};

} // namespace plat::gpu
