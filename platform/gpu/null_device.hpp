// The null device: accepts every call the OpenGL device accepts, keeps all pixels in memory (clears, copies and
// read-backs work on them; draws do not paint) and records each draw with the states it was made under.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

struct DrawRecord {
    PrimitiveType type;
    uint32_t vertex_count;
    uint32_t fvf;
    uint32_t stride;
    std::vector<uint8_t> vertices; // vertex_count x stride bytes
    Texture* textures[MAX_STAGES]; // as bound (not held)
    Surface* target;               // not held
    Viewport viewport;
    uint32_t render_states[RENDER_STATE_SLOTS];
    uint32_t stage0[STAGE_STATE_SLOTS];
    uint32_t sampler0[SAMPLER_STATE_SLOTS];
    std::string technique; // the effect technique drawn with, empty for the fixed-function stages
    // Indexed draws: the vertices are those of min_index .. min_index + vertex_count - 1 (after base_vertex), read
    // through the declaration; the indices are the ones the draw read.
    bool indexed = false;
    int32_t base_vertex = 0;
    uint32_t min_index = 0, start_index = 0;
    std::vector<uint16_t> indices;
    std::vector<VertexElement> declaration;
};

class NullDevice : public Device {
public:
    NullDevice(const CreationParameters& creation, const PresentParameters& params, const Caps& caps);
    ~NullDevice() override;
    bool is_null() const override { return true; }
    const std::vector<DrawRecord>& draws() const { return draws_; }
    void clear_draws() { draws_.clear(); }
    uint32_t resets() const { return resets_; }

    Home home_of(const SurfaceDesc&) const override { return Home::Memory; }

protected:
    void on_clear(const Rect& r, Color color) override;
    void on_draw(PrimitiveType type, uint32_t vertices, const uint8_t* data, VertexBuffer* vb, uint32_t offset,
                 uint32_t stride) override;
    void on_draw_indexed(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                         uint32_t start_index, uint32_t index_count) override;
    Result on_stretch(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter f) override;
    Result on_present(const Rect&, const Rect*) override { return OK; }
    bool on_reset() override;

private:
    // The states every draw is made under, and the record kept.
    void record_states(DrawRecord* rec);
    std::vector<DrawRecord> draws_;
    uint32_t resets_ = 0;
};

// A device's null side, or null when it is the OpenGL device.
inline NullDevice* as_null_device(Device* dev) {
    return dev && dev->is_null() ? static_cast<NullDevice*>(dev) : nullptr;
}

} // namespace plat::gpu
