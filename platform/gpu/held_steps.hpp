// The steps of a repeated frame that the OpenGL device holds back (frame_script.hpp), with what each needs to be
// sent after all: the device's states as they were (the objects they name stay alive while held: the device sends
// the held steps before any of them goes), the vertices, the effect's values.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

// The device's states that its drawing reads.
struct DrawState {
    uint32_t rs[RENDER_STATE_SLOTS];
    uint32_t tss[MAX_STAGES][STAGE_STATE_SLOTS];
    uint32_t samp[MAX_STAGES][SAMPLER_STATE_SLOTS];
    Texture* textures[MAX_STAGES];
    Matrix world, view, projection;
    Viewport viewport;
    Surface* target;
    Surface* depth;
    uint32_t fvf;
};

// The bicubic technique's values for a draw.
struct EffectValues {
    bool bicubic = false;
    float size[4] = {}, d2u[4] = {};
};

struct HeldStep {
    enum class Kind : uint8_t { clear, draw, stretch };
    Kind kind = Kind::clear;
    size_t state = 0; // the DrawState in force
    Rect rect{}, rect2{};
    Color color = 0;
    PrimitiveType type = PT_TRIANGLELIST;
    uint32_t vertices = 0, stride = 0;
    size_t bytes = 0; // where the vertices start among the held bytes
    EffectValues effect;
    Surface *src = nullptr, *dst = nullptr;
    TextureFilter filter = TEXF_NONE;
};

class HeldSteps {
public:
    bool empty() const { return steps_.empty(); }
    const std::vector<HeldStep>& steps() const { return steps_; }
    const DrawState& state(size_t i) const { return states_[i]; }
    const uint8_t* bytes(size_t at) const { return bytes_.data() + at; }

    // The state for the next step: a new one when it changed since the last held (epoch counts the changes).
    size_t state_for(const DrawState& s, uint64_t epoch) {
        if (states_.empty() || epoch != epoch_) {
            states_.push_back(s);
            epoch_ = epoch;
            for (Texture* t : s.textures)
                if (t) refer(t->level0);
            refer(s.target);
            refer(s.depth);
        }
        return states_.size() - 1;
    }
    // Vertices kept for a draw: the bytes given, padded with zeros to whole strides.
    size_t keep_bytes(const uint8_t* p, size_t n, size_t padded) {
        size_t at = bytes_.size();
        bytes_.insert(bytes_.end(), p, p + n);
        bytes_.resize(at + padded, 0);
        return at;
    }
    void add(const HeldStep& s) {
        steps_.push_back(s);
        refer(s.src);
        refer(s.dst);
    }
    // Whether a held step draws with, into or from the surface.
    bool refers_to(const Surface* s) const {
        return std::find(surfaces_.begin(), surfaces_.end(), s) != surfaces_.end();
    }
    void clear() {
        steps_.clear();
        states_.clear();
        bytes_.clear();
        surfaces_.clear();
    }

private:
    void refer(Surface* s) {
        if (s && !refers_to(s)) surfaces_.push_back(s);
    }

    std::vector<HeldStep> steps_;
    std::vector<DrawState> states_;
    std::vector<uint8_t> bytes_;
    std::vector<Surface*> surfaces_;
    uint64_t epoch_ = 0;
};

} // namespace plat::gpu
