// The texture stages as shader programs of the OpenGL device, one per combination of stage settings. A single
// program that branches on the settings as uniforms runs every branch of every stage for every pixel on a
// software renderer; with the settings compiled in as constants, a sprite's program is one texture read and a
// multiply. Programs are made when a combination is first drawn and kept for the device's life.
#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/gpu/gpu_types.hpp"

namespace plat::gpu {

// What the fragment stage's code depends on: per stage the colour and alpha operations and arguments, the
// coordinate set and whether a texture is bound; then specular adding, fog and the alpha test's function.
// Stages behind the first disabled one play no part and are left zero, so they make no new programs.
struct StageKey {
    std::array<int32_t, 8 * MAX_STAGES + 3> v{};
    auto operator<=>(const StageKey&) const = default;
};
StageKey stage_key(const uint32_t (*stages)[STAGE_STATE_SLOTS], const bool bound[MAX_STAGES],
                   const uint32_t* render_states);

// Whether the stages of the key give every fragment an alpha of exactly one: true only where each alpha taken comes
// from a texture that stores none (or a stage without one, which samples white), a texture factor or vertex colours
// whose alpha is full. opaque_texture[s]: stage s samples a texture whose alpha reads as one.
bool stages_give_full_alpha(const StageKey& key, const bool opaque_texture[MAX_STAGES], bool opaque_tfactor,
                            bool opaque_diffuse);

// A made program with the places of the uniforms that stay values.
struct StageProgram {
    GLuint id = 0;
    GLint pretransformed = -1, target_size = -1, pixel_nudge = -1, world_view_proj = -1, tfactor = -1, fog_color = -1,
          alpha_ref = -1;
};

// The model engine's vertex twin (shaders/model.vert under an effect's definitions) before the stages of a key; its
// other uniforms carry the effect's parameter names and are looked up as they are first set.
struct TwinProgram : StageProgram {
    GLint uniform(const std::string& name);
    std::map<std::string, GLint> uniforms;
};

class StagePrograms {
public:
    // The program for the combination, made at first use; null when it does not build.
    const StageProgram* get(const StageKey& key);
    TwinProgram* get_twin(const std::string& definitions, const StageKey& key);
    size_t size() const { return programs_.size(); }
    void release(); // with the context current

private:
    std::map<StageKey, StageProgram> programs_;
    std::map<std::pair<std::string, StageKey>, TwinProgram> twins_;
};

// A program of two stages, each stage's source preceded by the given lines (after its version line); 0 when either
// does not compile or they do not link.
GLuint link_program(const char* vertex, const char* fragment, const std::string& fragment_prelude = {},
                    const std::string& vertex_prelude = {});

} // namespace plat::gpu
