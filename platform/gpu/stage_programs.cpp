/*
 * Turns texture-stage settings into OpenGL programs and keeps them for reuse. stage_key() reduces
 * the device's states to a compact key, prelude_of() writes that key out as GLSL constants, and
 * link_program() builds the fixed fragment shader with them. StagePrograms looks a key up first
 * and builds on a miss, with one map for the plain vertex shader and one for the model shader
 * under given definitions. A failed build stays in the map with id 0. Building, looking up
 * uniforms and releasing all need the OpenGL context to be current.
 */
#include "platform/gpu/stage_programs.hpp"

#include <cstdio>

#include "platform/gpu/shader_sources.hpp"

namespace plat::gpu {

namespace {

// The uniforms of shaders/fixed.frag that a program takes as constants, in the order of a stage key.
constexpr const char* kStageNames[8] = {"u_colorop",   "u_colorarg1", "u_colorarg2", "u_alphaop",
                                        "u_alphaarg1", "u_alphaarg2", "u_texindex",  "u_bound"};

// Returns 0 after printing the log when the source does not compile, and the failed shader object
// is deleted here, so the caller owns a shader just when the result is nonzero.
GLuint compile(GLenum kind, const char* source, const std::string& prelude) {
    std::string text = source;
    if (!prelude.empty()) {
        size_t line_end = text.find('\n'); // the version line stays first
        text.insert(line_end == std::string::npos ? text.size() : line_end + 1, prelude);
    }
    const char* p = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        std::fprintf(stderr, "gpu: shader compile failed: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

std::string prelude_of(const StageKey& key) {
    std::string text = "#define STAGES_FIXED\n";
    // Room for both formats with every number at its full 11 characters; the longer one, the three
    // tail constants, then takes 109.
    char line[160];
    for (int n = 0; n < 8; n++) {
        // The key is stored field by field, so the four stages' values of one setting lie side by
        // side and become the four components of one vector.
        const int32_t* v = &key.v[static_cast<size_t>(n) * MAX_STAGES];
        std::snprintf(line, sizeof(line), "const ivec4 %s = ivec4(%d, %d, %d, %d);\n", kStageNames[n], v[0], v[1], v[2],
                      v[3]);
        text += line;
    }
    const int32_t* tail = &key.v[8 * MAX_STAGES];
    std::snprintf(line, sizeof(line),
                  "const int u_specular_add = %d;\nconst int u_fog = %d;\nconst int u_alpha_func = %d;\n", tail[0],
                  tail[1], tail[2]);
    return text + line;
}

} // namespace

GLuint link_program(const char* vertex, const char* fragment, const std::string& fragment_prelude,
                    const std::string& vertex_prelude) {
    // Both stages are compiled even if the first fails, so one run shows the errors of both.
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, vertex_prelude);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, fragment_prelude);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024];
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            std::fprintf(stderr, "gpu: shader link failed: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The shaders can go once linking is over: OpenGL keeps an attached shader until its program
    // is deleted, so a linked program loses nothing.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

StageKey stage_key(const uint32_t (*stages)[STAGE_STATE_SLOTS], const bool bound[MAX_STAGES], const uint32_t* rs) {
    StageKey k;
    for (uint32_t s = 0; s < MAX_STAGES; s++) {
        const uint32_t* ts = stages[s];
        // The fields must stay in the order of kStageNames, which prelude_of() pairs with them by
        // index. The mask keeps just the coordinate set number and drops the flag bits above it.
        const uint32_t fields[8] = {ts[TSS_COLOROP],           ts[TSS_COLORARG1], ts[TSS_COLORARG2],
                                    ts[TSS_ALPHAOP],           ts[TSS_ALPHAARG1], ts[TSS_ALPHAARG2],
                                    ts[TSS_TEXCOORDINDEX] & 7, bound[s] ? 1u : 0u};
        // Just the operation of the disabled stage is written; its arguments stay zero. Leftover
        // settings in stage 1 therefore give the same key, and the same program, as long as stage
        // 1 is disabled.
        if (ts[TSS_COLOROP] == TOP_DISABLE) { // this stage and those behind it are not run
            k.v[s] = TOP_DISABLE;
            break;
        }
        // With four stages, field n of stage s is at 4 * n + s: the alpha operation (3) of stage 1
        // is v[13].
        for (int n = 0; n < 8; n++) k.v[static_cast<size_t>(n) * MAX_STAGES + s] = static_cast<int32_t>(fields[n]);
    }
    int32_t* tail = &k.v[8 * MAX_STAGES];
    // Any nonzero state counts as 1, so different ways of saying true do not make separate
    // programs.
    tail[0] = rs[RS_SPECULARENABLE] ? 1 : 0;
    tail[1] = rs[RS_FOGENABLE] ? 1 : 0;
    // With the test off, the stored function is replaced by the one that passes everything, so
    // changing an unused function makes no new program.
    tail[2] = static_cast<int32_t>(rs[RS_ALPHATESTENABLE] ? rs[RS_ALPHAFUNC] : static_cast<uint32_t>(CMP_ALWAYS));
    return k;
}

// Follows one fact through the stages, whether the alpha is known to be one. A false result means
// it could not be shown, not that some pixel is transparent.
bool stages_give_full_alpha(const StageKey& key, const bool opaque_texture[MAX_STAGES], bool opaque_tfactor,
                            bool opaque_diffuse) {
    // Read as shaders/fixed.frag runs the stages: the alpha starts as the diffuse colour's.
    auto at = [&key](int field, uint32_t s) { return key.v[static_cast<size_t>(field) * MAX_STAGES + s]; };
    bool full = opaque_diffuse;
    for (uint32_t s = 0; s < MAX_STAGES && at(0, s) != TOP_DISABLE; s++) {
        const int32_t op = at(3, s);
        if (op == TOP_DISABLE) continue; // the alpha goes on as it was
        auto argument_full = [&](int32_t arg) {
            // The complement of a full alpha is zero, and no other value is tracked, so a
            // complemented argument is not counted as full.
            if (arg & TA_COMPLEMENT) return false;
            switch (arg & 7) {
            case TA_DIFFUSE:
                return opaque_diffuse;
            case TA_SPECULAR:
                return false;
            case TA_TEXTURE:
                return at(7, s) == 0 || opaque_texture[s]; // a stage without a texture samples white
            case TA_TFACTOR:
                return opaque_tfactor;
            default:
                return full; // the current colour
            }
        };
        // Both arguments are worked out before full changes, because the current colour must mean
        // the result of the stage before.
        const bool a = argument_full(at(4, s)), b = argument_full(at(5, s));
        switch (op) {
        case TOP_SELECTARG1:
            full = a;
            break;
        case TOP_SELECTARG2:
            full = b;
            break;
        case TOP_ADD: // clamped, and neither side is below zero
            full = a || b;
            break;
        case TOP_MODULATE:
        // Lesser arguments can also reach one here, as 0.5 * 0.5 * 4 does, but such cases are not
        // counted.
        case TOP_MODULATE2X:
        case TOP_MODULATE4X:
            full = a && b;
            break;
        default:
            // An operation not listed loses the fact, though a later stage can win it back, for
            // instance by selecting an opaque texture.
            full = false;
            break;
        }
    }
    return full;
}

namespace {

// The samplers of a program made from fixed.frag take texture units 0 to 3, and its uniforms are found.
void locate_uniforms(StageProgram* p) {
    GLint previous = 0;
    // glUniform1i acts on the program in use, so this one is made current for the sampler units
    // and the caller's program is put back afterwards.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(p->id);
    for (int i = 0; i < static_cast<int>(MAX_STAGES); i++) {
        char name[32];
        std::snprintf(name, sizeof(name), "u_sampler%d", i);
        glUniform1i(glGetUniformLocation(p->id, name), i);
    }
    glUseProgram(static_cast<GLuint>(previous));
    // A uniform the linker dropped as unused gives -1, and OpenGL ignores values set at that
    // place, so callers need not test for it.
    p->pretransformed = glGetUniformLocation(p->id, "u_pretransformed");
    p->target_size = glGetUniformLocation(p->id, "u_target_size");
    p->pixel_nudge = glGetUniformLocation(p->id, "u_pixel_nudge");
    p->world_view_proj = glGetUniformLocation(p->id, "u_world_view_proj");
    p->tfactor = glGetUniformLocation(p->id, "u_tfactor");
    p->fog_color = glGetUniformLocation(p->id, "u_fog_color");
    p->alpha_ref = glGetUniformLocation(p->id, "u_alpha_ref");
}

} // namespace

const StageProgram* StagePrograms::get(const StageKey& key) {
    auto at = programs_.find(key);
    if (at != programs_.end()) return at->second.id ? &at->second : nullptr;
    // The entry is made before the build, so a failure leaves id 0 behind. Entries of a std::map
    // do not move, so pointers handed out stay good while others are added, until release().
    StageProgram& p = programs_[key]; // a combination that does not build is not tried again
    p.id = link_program(shader_fixed_vert, shader_fixed_frag, prelude_of(key));
    if (!p.id) return nullptr;
    locate_uniforms(&p);
    return &p;
}

// The definitions go before the vertex source and the stage constants before the fragment source,
// so the two together form the key.
TwinProgram* StagePrograms::get_twin(const std::string& definitions, const StageKey& key) {
    auto at = twins_.find({definitions, key});
    if (at != twins_.end()) return at->second.id ? &at->second : nullptr;
    TwinProgram& p = twins_[{definitions, key}]; // nor is a twin that does not
    p.id = link_program(shader_model_vert, shader_fixed_frag, prelude_of(key), definitions);
    if (!p.id) return nullptr;
    locate_uniforms(&p);
    return &p;
}

// A name the program lacks is remembered as -1 too, which saves asking the driver again.
GLint TwinProgram::uniform(const std::string& name) {
    auto at = uniforms.find(name);
    if (at != uniforms.end()) return at->second;
    const GLint where = glGetUniformLocation(id, name.c_str());
    uniforms[name] = where;
    return where;
}

// Pointers from get() and get_twin() end here. Failed combinations are forgotten as well, so a
// later request tries them again.
void StagePrograms::release() {
    for (auto& [key, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    programs_.clear();
    for (auto& [key, p] : twins_)
        if (p.id) glDeleteProgram(p.id);
    twins_.clear();
}

} // namespace plat::gpu
