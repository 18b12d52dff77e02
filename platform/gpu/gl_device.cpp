// The device over OpenGL 3.3 core. Every GPU surface is a texture whose row 0 is the top row of the picture, so
// render targets, uploads and read-backs all keep the engine's top-down order; only Present flips into the window.
// Pre-transformed vertices are placed with the whole-number pixel centres of the classic device, the viewport
// limits drawing like a scissor, and one shader program plays the fixed-function stages (shaders/fixed.*).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/device_window.hpp"
#include "platform/gpu/effect.hpp"
#include "platform/gpu/pixel_format.hpp"
#include "platform/gpu/shader_sources.hpp"

namespace plat::gpu {

namespace {

struct GlFormat {
    GLenum internal, format, type;
    GLint swizzle[4];
};

GlFormat gl_format(Format f) {
    GlFormat g{GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    switch (f) {
    case FMT_R5G6B5:
        g = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        break;
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
        g = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        break;
    case FMT_X4R4G4B4:
    case FMT_A4R4G4B4:
        g = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        break;
    case FMT_A8:
        g = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        break;
    default:
        break;
    }
    // Formats without stored alpha sample as opaque.
    if (format_has_no_alpha(f)) g.swizzle[3] = GL_ONE;
    return g;
}

// Depth surfaces are depth textures; the formats with stencil bits keep eight of them.
struct GlDepthFormat {
    GLint internal;
    GLenum format, type, attachment;
};

GlDepthFormat gl_depth_format(Format f) {
    switch (f) {
    case FMT_D16_LOCKABLE:
    case FMT_D16:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_ATTACHMENT};
    case FMT_D32F_LOCKABLE:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_ATTACHMENT};
    case FMT_D32:
    case FMT_D24X8:
        return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_DEPTH_ATTACHMENT};
    default:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_DEPTH_STENCIL_ATTACHMENT};
    }
}

GLenum gl_compare(uint32_t cmp) {
    return cmp >= CMP_NEVER && cmp <= CMP_ALWAYS ? GL_NEVER + (cmp - CMP_NEVER) : GL_LESS;
}

GLenum gl_blend(uint32_t b) {
    switch (b) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_ONE:
        return GL_ONE;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case BLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case BLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum gl_blend_op(uint32_t op) {
    switch (op) {
    case BLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN:
        return GL_MIN;
    case BLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The two "both" factors set the destination factor as well.
void blend_pair(uint32_t src, uint32_t dst, GLenum* s, GLenum* d) {
    if (src == BLEND_BOTHSRCALPHA) {
        *s = GL_SRC_ALPHA, *d = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == BLEND_BOTHINVSRCALPHA) {
        *s = GL_ONE_MINUS_SRC_ALPHA, *d = GL_SRC_ALPHA;
    } else {
        *s = gl_blend(src), *d = gl_blend(dst);
    }
}

GLint gl_address(uint32_t a) {
    switch (a) {
    case TADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
    case TADDRESS_MIRRORONCE:
        return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

GLenum gl_primitive(PrimitiveType t) {
    switch (t) {
    case PT_POINTLIST:
        return GL_POINTS;
    case PT_LINELIST:
        return GL_LINES;
    case PT_LINESTRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

void color_floats(Color c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 255) / 255.0f;
    out[1] = static_cast<float>((c >> 8) & 255) / 255.0f;
    out[2] = static_cast<float>(c & 255) / 255.0f;
    out[3] = static_cast<float>(c >> 24) / 255.0f;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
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

// A program of two stages; 0 when either does not compile or they do not link.
GLuint link(const char* vertex, const char* fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            for (int k = 0; k < 4; k++) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

class GlDevice : public Device {
public:
    GlDevice(const CreationParameters& c, const PresentParameters& p, const Caps& caps, SDL_Window* w,
             SDL_GLContext ctx)
        : Device(c, p, caps), window_(w), context_(ctx) {}

    ~GlDevice() override {
        live_devices().remove(this);
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        shutdown();
        if (!context_) return;
        release_gl_objects();
        SDL_GL_DeleteContext(context_);
    }

    void release_gl_objects() {
        if (program_) glDeleteProgram(program_);
        if (bicubic_) glDeleteProgram(bicubic_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (stream_buf_) glDeleteBuffers(1, &stream_buf_);
        glDeleteSamplers(MAX_STAGES, samplers_);
        program_ = bicubic_ = vao_ = stream_buf_ = 0;
    }

    static std::list<GlDevice*>& live_devices() {
        static std::list<GlDevice*> list;
        return list;
    }

    bool init() {
        program_ = link(shader_fixed_vert, shader_fixed_frag);
        if (!program_) return false;
        // The capabilities the device reports come from the context: texture size (at most 8192) and anisotropy.
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        if (max_size > 0) caps_.MaxTextureWidth = caps_.MaxTextureHeight = std::min<uint32_t>(max_size, 8192);
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat aniso = 0;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
            if (aniso >= 1.0f) caps_.MaxAnisotropy = static_cast<uint32_t>(aniso);
        }
        glUseProgram(program_);
        for (int i = 0; i < 4; i++) {
            char name[16];
            std::snprintf(name, sizeof(name), "u_sampler%d", i);
            glUniform1i(glGetUniformLocation(program_, name), i);
        }
        u_pretransformed_ = glGetUniformLocation(program_, "u_pretransformed");
        u_target_size_ = glGetUniformLocation(program_, "u_target_size");
        u_pixel_nudge_ = glGetUniformLocation(program_, "u_pixel_nudge");
        u_wvp_ = glGetUniformLocation(program_, "u_world_view_proj");
        u_bound_ = glGetUniformLocation(program_, "u_bound");
        u_colorop_ = glGetUniformLocation(program_, "u_colorop");
        u_colorarg1_ = glGetUniformLocation(program_, "u_colorarg1");
        u_colorarg2_ = glGetUniformLocation(program_, "u_colorarg2");
        u_alphaop_ = glGetUniformLocation(program_, "u_alphaop");
        u_alphaarg1_ = glGetUniformLocation(program_, "u_alphaarg1");
        u_alphaarg2_ = glGetUniformLocation(program_, "u_alphaarg2");
        u_texindex_ = glGetUniformLocation(program_, "u_texindex");
        u_tfactor_ = glGetUniformLocation(program_, "u_tfactor");
        u_specular_add_ = glGetUniformLocation(program_, "u_specular_add");
        u_fog_ = glGetUniformLocation(program_, "u_fog");
        u_fog_color_ = glGetUniformLocation(program_, "u_fog_color");
        u_alpha_func_ = glGetUniformLocation(program_, "u_alpha_func");
        u_alpha_ref_ = glGetUniformLocation(program_, "u_alpha_ref");
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &stream_buf_);
        glGenSamplers(MAX_STAGES, samplers_);
        for (uint32_t i = 0; i < MAX_STAGES; i++) glBindSampler(i, samplers_[i]);
        glEnable(GL_DEPTH_CLAMP);
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return glGetError() == GL_NO_ERROR;
    }

    void finish_setup() {
        on_reset();
        make_back_buffer();
        reset_states();
    }

    Home home_of(const SurfaceDesc& d) const override {
        if (d.Pool == POOL_DEFAULT) return Home::Gpu;
        if (d.Pool == POOL_MANAGED) return Home::Both;
        return Home::Memory;
    }

    void gpu_create(Surface* s) override {
        if (!current()) return;
        if (s->home == Home::Memory) return;
        if (s->desc.Usage & USAGE_DEPTHSTENCIL) {
            create_depth(s);
            return;
        }
        GlFormat g = gl_format(s->desc.Format);
        glGenTextures(1, &s->gl_tex);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, g.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(g.internal), static_cast<GLsizei>(s->desc.Width),
                     static_cast<GLsizei>(s->desc.Height), 0, g.format, g.type,
                     s->mem.empty() ? nullptr : s->mem.data());
        if (s->mem.empty()) {
            // Fresh video memory is cleared so that read-backs are deterministic.
            std::vector<uint8_t> zero(static_cast<size_t>(s->pitch()) * s->desc.Height, 0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(s->desc.Width),
                            static_cast<GLsizei>(s->desc.Height), g.format, g.type, zero.data());
        }
        textures_dirty_ = true; // the texture bound to unit 0 changed
    }

    void gpu_destroy(Surface* s) override {
        if (!current()) return;
        if (s->gl_fbo) glDeleteFramebuffers(1, &s->gl_fbo);
        if (s->gl_tex) glDeleteTextures(1, &s->gl_tex);
        s->gl_fbo = s->gl_tex = 0;
        if (bound_fbo_surface_ == s) bound_fbo_surface_ = nullptr;
        textures_dirty_ = true; // the texture bound to unit 0 changed
    }

    void gpu_upload(Surface* s, const Rect& r, const uint8_t* data, uint32_t pitch) override {
        if (!current()) return;
        if (!s->gl_tex) return;
        GlFormat g = gl_format(s->desc.Format);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / format_bytes(s->desc.Format)));
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, g.format, g.type, data);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        textures_dirty_ = true; // the texture bound to unit 0 changed
    }

    void gpu_download(Surface* s, uint8_t* data, uint32_t pitch) override {
        if (!current()) return;
        if (!s->gl_tex) return;
        GlFormat g = gl_format(s->desc.Format);
        uint32_t bpp = format_bytes(s->desc.Format);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(pitch / bpp));
        glGetTexImage(GL_TEXTURE_2D, 0, g.format, g.type, data);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        textures_dirty_ = true; // the texture bound to unit 0 changed
        // Bits a format does not store read as set, whatever blending left in them.
        if (!format_has_no_alpha(s->desc.Format)) return;
        for (uint32_t y = 0; y < s->desc.Height; y++) {
            uint8_t* row = data + static_cast<size_t>(y) * pitch;
            for (uint32_t x = 0; x < s->desc.Width; x++) {
                uint8_t* p = row + x * bpp;
                if (s->desc.Format == FMT_X8R8G8B8) p[3] = 0xFF;
                if (s->desc.Format == FMT_X1R5G5B5) p[1] |= 0x80;
                if (s->desc.Format == FMT_X4R4G4B4) p[1] |= 0xF0;
            }
        }
    }

    void gpu_vb_create(VertexBuffer* vb) override {
        if (!current()) return;
        glGenBuffers(1, &vb->gl_buf);
        glBindBuffer(GL_ARRAY_BUFFER, vb->gl_buf);
        glBufferData(GL_ARRAY_BUFFER, vb->desc.Size, vb->mem.data(), GL_DYNAMIC_DRAW);
    }

    void gpu_vb_destroy(VertexBuffer* vb) override {
        if (!current()) return;
        if (vb->gl_buf) glDeleteBuffers(1, &vb->gl_buf);
        vb->gl_buf = 0;
    }

    void gpu_vb_upload(VertexBuffer* vb, uint32_t offset, uint32_t size, bool discard) override {
        if (!current()) return;
        glBindBuffer(GL_ARRAY_BUFFER, vb->gl_buf);
        if (discard) glBufferData(GL_ARRAY_BUFFER, vb->desc.Size, nullptr, GL_DYNAMIC_DRAW);
        if (discard && offset == 0 && size == vb->desc.Size) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, size, vb->mem.data());
        } else if (discard) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, vb->desc.Size, vb->mem.data()); // the rest is kept in memory
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, offset, size, vb->mem.data() + offset);
        }
    }

    void keep_frames(bool on) { keep_frames_ = on; }
    void set_client(const Rect& r) {
        client_ = r;
        has_client_ = true;
    }
    void set_overlay(PresentOverlay fn, void* ctx) {
        overlay_ = fn;
        overlay_context_ = ctx;
    }
    void* gl_context() const { return context_; }
    void gl_strings(std::string* vendor, std::string* renderer, std::string* version) {
        if (!current()) return;
        auto text = [](GLenum name) {
            const GLubyte* s = glGetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        if (vendor) *vendor = text(GL_VENDOR);
        if (renderer) *renderer = text(GL_RENDERER);
        if (version) *version = text(GL_VERSION);
    }
    bool last_frame(std::vector<Color>* px, uint32_t* w, uint32_t* h) const {
        if (frame_.empty()) return false;
        *px = frame_;
        *w = frame_w_;
        *h = frame_h_;
        return true;
    }

protected:
    void on_target_changed() override { target_dirty_ = true; }
    void on_states_changed() override { states_dirty_ = true; }
    void on_textures_changed() override { textures_dirty_ = true; }

    void on_clear(const Rect& r, Color color) override {
        if (!current()) return;
        bind_target_fbo();
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        float c[4];
        color_floats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        target_dirty_ = states_dirty_ = true; // scissor and mask follow the states again
    }

    void on_clear_depth(const Rect& r, uint32_t flags, float z, uint32_t stencil) override {
        if (!current()) return;
        bind_target_fbo();
        attach_depth();
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        glClearStencil(static_cast<GLint>(stencil));
        glClear(((flags & CLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0u) |
                ((flags & CLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0u));
        target_dirty_ = states_dirty_ = true; // scissor and masks follow the states again
    }

    void on_draw(PrimitiveType type, uint32_t vertices, const uint8_t* data, VertexBuffer* vb, uint32_t offset,
                 uint32_t stride) override {
        if (!current()) return;
        if (viewport_fvf_ != fvf_) target_dirty_ = true;
        if (target_dirty_) apply_target();
        if (states_dirty_)
            apply_states();
        else if (textures_dirty_)
            apply_textures();
        VertexLayout l = vertex_layout(fvf_);
        if (layout_pretransformed_ != static_cast<int>(l.rhw)) {
            layout_pretransformed_ = l.rhw;
            glUniform1i(u_pretransformed_, l.rhw ? 1 : 0);
        }
        apply_pixel_nudge(type);
        uintptr_t base = offset;
        if (data) {
            glBindBuffer(GL_ARRAY_BUFFER, stream_buf_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * stride, data, GL_STREAM_DRAW);
            base = 0;
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, vb->gl_buf);
        }
        auto at = [base](uint32_t off) { return reinterpret_cast<const void*>(base + off); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, l.rhw ? 4 : 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(0));
        attribute_bgra(1, l.diffuse, stride, base, 1.0f);
        attribute_bgra(2, l.specular, stride, base, 0.0f);
        for (uint32_t i = 0; i < 8; i++) {
            if (i < l.tex_count) {
                glEnableVertexAttribArray(3 + i);
                glVertexAttribPointer(3 + i, static_cast<GLint>(l.tex_dims[i]), GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(stride), at(static_cast<uint32_t>(l.tex[i])));
            } else {
                glDisableVertexAttribArray(3 + i);
                glVertexAttrib4f(3 + i, 0.0f, 0.0f, 0.0f, 1.0f);
            }
        }
        bool bicubic = effect_ && std::strcmp(effect_->technique_name(), "TShader") == 0 && use_bicubic(l.rhw);
        glDrawArrays(gl_primitive(type), 0, static_cast<GLsizei>(vertices));
        if (bicubic) glUseProgram(program_);
    }

    Result on_stretch(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter f) override {
        if (!current()) return E_FAIL;
        if (!src->gl_tex || !dst->gl_tex) return ERR_INVALIDCALL;
        GLuint from = fbo_of(src), to = fbo_of(dst);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                          GL_COLOR_BUFFER_BIT, f == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        bound_fbo_surface_ = nullptr;
        target_dirty_ = states_dirty_ = true;
        return OK;
    }

    // The back buffer (or its source rectangle) is scaled into the destination rectangle of the window, which
    // is the whole drawable area without one; the rest of the window shows black.
    Result on_present(const Rect& src, const Rect* dst) override {
        if (!current()) return ERR_DEVICELOST;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        Rect client = has_client_ ? client_ : Rect{0, 0, w, h};
        Rect d = dst ? Rect{client.left + dst->left, client.top + dst->top, client.left + dst->right,
                            client.top + dst->bottom}
                     : client;
        GLuint from = fbo_of(back_buffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        bool same = d.right - d.left == src.right - src.left && d.bottom - d.top == src.bottom - src.top;
        glBlitFramebuffer(src.left, src.top, src.right, src.bottom, d.left, h - d.top, d.right, h - d.bottom,
                          GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        if (overlay_) {
            glViewport(0, 0, w, h);
            overlay_(overlay_context_);
            restore_own_state();
        }
        if (keep_frames_ && w > 0 && h > 0) {
            std::vector<Color> up(static_cast<size_t>(w) * h);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, up.data());
            frame_.resize(up.size());
            for (int y = 0; y < h; y++)
                std::memcpy(&frame_[static_cast<size_t>(y) * w], &up[static_cast<size_t>(h - 1 - y) * w], w * 4u);
            frame_w_ = static_cast<uint32_t>(w);
            frame_h_ = static_cast<uint32_t>(h);
        }
        SDL_GL_SwapWindow(window_);
        bound_fbo_surface_ = nullptr;
        target_dirty_ = states_dirty_ = true;
        return OK;
    }

    bool on_reset() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (params_.BackBufferWidth == 0) params_.BackBufferWidth = w > 0 ? static_cast<uint32_t>(w) : 640;
        if (params_.BackBufferHeight == 0) params_.BackBufferHeight = h > 0 ? static_cast<uint32_t>(h) : 480;
        SDL_GL_SetSwapInterval(params_.PresentationInterval == PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
        return true;
    }

private:
    // The bicubic technique's program (the fixed vertex stage with its own fragment stage), made at first use.
    bool use_bicubic(bool pretransformed) {
        if (!bicubic_) bicubic_ = link(shader_fixed_vert, shader_bicubic_frag);
        if (!bicubic_) return false;
        glUseProgram(bicubic_);
        glUniform1i(glGetUniformLocation(bicubic_, "u_sampler0"), 0);
        glUniform1i(glGetUniformLocation(bicubic_, "u_pretransformed"), pretransformed ? 1 : 0);
        glUniform2f(glGetUniformLocation(bicubic_, "u_target_size"), static_cast<float>(target_->desc.Width),
                    static_cast<float>(target_->desc.Height));
        static constexpr float zero[4] = {};
        for (const char* name : {"vSize", "d2u"}) {
            const Effect::Parameter* p = effect_->parameter(name);
            glUniform4fv(glGetUniformLocation(bicubic_, name), 1, p ? p->value.data() : zero);
        }
        return true;
    }

    // Another GL context (a dialog window's) may have been made current since the device last drew.
    // False once the window is gone: the device then keeps its memory-side state and draws nothing.
    bool current() {
        if (!context_) return false;
        if (SDL_GL_GetCurrentContext() == context_) return true;
        SDL_GL_MakeCurrent(window_, context_);
        restore_own_state();
        return true;
    }

public:
    // The window is about to be destroyed: every GL object goes with the context while it can still be made current.
    void window_closing() {
        if (!current()) return;
        for (Surface* s : surfaces_) gpu_destroy(s);
        for (VertexBuffer* vb : buffers_) gpu_vb_destroy(vb);
        release_gl_objects();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        window_ = nullptr;
    }
    SDL_Window* window() const { return window_; }

private:
    // Someone else drew with the context: take back what the device relies on.
    void restore_own_state() {
        glUseProgram(program_);
        glBindVertexArray(vao_);
        for (uint32_t i = 0; i < MAX_STAGES; i++) glBindSampler(i, samplers_[i]);
        glEnable(GL_DEPTH_CLAMP);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        bound_fbo_surface_ = nullptr;
        layout_pretransformed_ = -1;
        glUniform1f(u_pixel_nudge_, pixel_nudged_ ? 1.0f / 64.0f : 0.0f);
        states_dirty_ = target_dirty_ = textures_dirty_ = true;
    }

    GLuint fbo_of(Surface* s) {
        if (!s->gl_fbo) {
            glGenFramebuffers(1, &s->gl_fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, s->gl_fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->gl_tex, 0);
            bound_fbo_surface_ = s;
            target_dirty_ = true;
        }
        return s->gl_fbo;
    }

    void bind_target_fbo() {
        if (bound_fbo_surface_ != target_) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_of(target_));
            bound_fbo_surface_ = target_;
        }
    }

    // Pre-transformed vertices map over the whole target; the viewport only limits drawing.
    void apply_target() {
        bind_target_fbo();
        int32_t tw = static_cast<int32_t>(target_->desc.Width), th = static_cast<int32_t>(target_->desc.Height);
        int32_t x0 = std::clamp<int64_t>(viewport_.X, 0, tw), y0 = std::clamp<int64_t>(viewport_.Y, 0, th);
        int32_t x1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{viewport_.X} + viewport_.Width, 0, tw));
        int32_t y1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{viewport_.Y} + viewport_.Height, 0, th));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        if (vertex_layout(fvf_).rhw || !vertex_layout(fvf_).valid) {
            glViewport(0, 0, tw, th);
            glDepthRange(0.0, 1.0);
            glEnable(GL_DEPTH_CLAMP);
        } else {
            // Untransformed vertices take the viewport's place and depth range, and are clipped at the near and
            // far planes.
            glViewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
                       static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
            glDepthRange(viewport_.MinZ, viewport_.MaxZ);
            glDisable(GL_DEPTH_CLAMP);
        }
        glUniform2f(u_target_size_, static_cast<float>(tw), static_cast<float>(th));
        attach_depth();
        apply_depth_states();
        target_dirty_ = false;
        viewport_fvf_ = fvf_;
    }

    void create_depth(Surface* s) {
        GlDepthFormat g = gl_depth_format(s->desc.Format);
        glGenTextures(1, &s->gl_tex);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, g.internal, static_cast<GLsizei>(s->desc.Width),
                     static_cast<GLsizei>(s->desc.Height), 0, g.format, g.type, nullptr);
        textures_dirty_ = true; // the texture bound to unit 0 changed
    }

    // The depth surface set on the device belongs to whichever target is drawn to.
    void attach_depth() {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        if (depth_ && depth_->gl_tex)
            glFramebufferTexture2D(GL_FRAMEBUFFER, gl_depth_format(depth_->desc.Format).attachment, GL_TEXTURE_2D,
                                   depth_->gl_tex, 0);
    }

    // A one-pixel point or a line through pixel corners lights the pixel up and left of them, by the classic
    // device's top-left rule; the rasteriser here would light none or either.
    void apply_pixel_nudge(PrimitiveType type) {
        const bool thin = type == PT_POINTLIST || type == PT_LINELIST || type == PT_LINESTRIP;
        if (thin == pixel_nudged_) return;
        pixel_nudged_ = thin;
        glUniform1f(u_pixel_nudge_, thin ? 1.0f / 64.0f : 0.0f);
    }

    // Without a depth surface there is neither a depth test nor depth writes.
    void apply_depth_states() {
        if (!depth_ || !depth_->gl_tex || rs_[RS_ZENABLE] == ZB_FALSE) {
            glDisable(GL_DEPTH_TEST);
            return;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(gl_compare(rs_[RS_ZFUNC]));
        glDepthMask(rs_[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }

    void attribute_bgra(GLuint index, int32_t off, uint32_t stride, uintptr_t base, float fallback) {
        if (off >= 0) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(base + static_cast<uint32_t>(off)));
        } else {
            glDisableVertexAttribArray(index);
            glVertexAttrib4f(index, fallback, fallback, fallback, fallback);
        }
    }

    // A stage without a texture (or with one only in system memory) samples white.
    void apply_textures() {
        GLint bound[4];
        for (uint32_t i = 0; i < MAX_STAGES; i++) {
            Texture* t = textures_[i];
            bound[i] = t && t->level0->gl_tex ? 1 : 0;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, bound[i] ? t->level0->gl_tex : 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glUniform4iv(u_bound_, 1, bound);
        textures_dirty_ = false;
    }

    void apply_states() {
        const uint32_t* rs = rs_;
        if (rs[RS_ALPHABLENDENABLE]) {
            glEnable(GL_BLEND);
            GLenum s, d, sa, da;
            blend_pair(rs[RS_SRCBLEND], rs[RS_DESTBLEND], &s, &d);
            // Without separate alpha blending the alpha channel blends with the same factors.
            if (rs[RS_SEPARATEALPHABLENDENABLE]) {
                blend_pair(rs[RS_SRCBLENDALPHA], rs[RS_DESTBLENDALPHA], &sa, &da);
                glBlendFuncSeparate(s, d, sa, da);
                glBlendEquationSeparate(gl_blend_op(rs[RS_BLENDOP]), gl_blend_op(rs[RS_BLENDOPALPHA]));
            } else {
                glBlendFunc(s, d);
                glBlendEquation(gl_blend_op(rs[RS_BLENDOP]));
            }
            float f[4];
            color_floats(rs[RS_BLENDFACTOR], f);
            glBlendColor(f[0], f[1], f[2], f[3]);
        } else {
            glDisable(GL_BLEND);
        }
        uint32_t mask = rs[RS_COLORWRITEENABLE];
        glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
        // The picture's rows run downwards, which turns the winding around.
        if (rs[RS_CULLMODE] == CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(rs[RS_CULLMODE] == CULL_CCW ? GL_BACK : GL_FRONT);
        }
        glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                         : rs[RS_FILLMODE] == FILL_POINT   ? GL_POINT
                                                                           : GL_FILL);
        apply_depth_states();
        apply_textures();
        GLint cop[4], ca1[4], ca2[4], aop[4], aa1[4], aa2[4], tci[4];
        for (uint32_t i = 0; i < MAX_STAGES; i++) {
            const uint32_t* ts = tss_[i];
            cop[i] = static_cast<GLint>(ts[TSS_COLOROP]);
            ca1[i] = static_cast<GLint>(ts[TSS_COLORARG1]);
            ca2[i] = static_cast<GLint>(ts[TSS_COLORARG2]);
            aop[i] = static_cast<GLint>(ts[TSS_ALPHAOP]);
            aa1[i] = static_cast<GLint>(ts[TSS_ALPHAARG1]);
            aa2[i] = static_cast<GLint>(ts[TSS_ALPHAARG2]);
            tci[i] = static_cast<GLint>(ts[TSS_TEXCOORDINDEX] & 7);
            const uint32_t* ss = samp_[i];
            glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, gl_address(ss[SAMP_ADDRESSU]));
            glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, gl_address(ss[SAMP_ADDRESSV]));
            float border[4];
            color_floats(ss[SAMP_BORDERCOLOR], border);
            glSamplerParameterfv(samplers_[i], GL_TEXTURE_BORDER_COLOR, border);
            glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER,
                                ss[SAMP_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER,
                                ss[SAMP_MINFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        }
        glUniform4iv(u_colorop_, 1, cop);
        glUniform4iv(u_colorarg1_, 1, ca1);
        glUniform4iv(u_colorarg2_, 1, ca2);
        glUniform4iv(u_alphaop_, 1, aop);
        glUniform4iv(u_alphaarg1_, 1, aa1);
        glUniform4iv(u_alphaarg2_, 1, aa2);
        glUniform4iv(u_texindex_, 1, tci);
        float tf[4];
        color_floats(rs[RS_TEXTUREFACTOR], tf);
        glUniform4fv(u_tfactor_, 1, tf);
        glUniform1i(u_specular_add_, rs[RS_SPECULARENABLE] ? 1 : 0);
        glUniform1i(u_fog_, rs[RS_FOGENABLE] ? 1 : 0);
        float fog[4];
        color_floats(rs[RS_FOGCOLOR], fog);
        glUniform3f(u_fog_color_, fog[0], fog[1], fog[2]);
        glUniform1i(u_alpha_func_,
                    rs[RS_ALPHATESTENABLE] ? static_cast<GLint>(rs[RS_ALPHAFUNC]) : static_cast<GLint>(CMP_ALWAYS));
        glUniform1f(u_alpha_ref_, static_cast<float>(rs[RS_ALPHAREF] & 0xFF));
        Matrix wvp = multiply(multiply(world_, view_), projection_);
        glUniformMatrix4fv(u_wvp_, 1, GL_FALSE, &wvp.m[0][0]);
        states_dirty_ = false;
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    GLuint program_ = 0, bicubic_ = 0, vao_ = 0, stream_buf_ = 0;
    GLuint samplers_[MAX_STAGES] = {};
    GLint u_pixel_nudge_ = -1;
    GLint u_pretransformed_ = -1, u_target_size_ = -1, u_wvp_ = -1, u_bound_ = -1, u_colorop_ = -1, u_colorarg1_ = -1,
          u_colorarg2_ = -1, u_alphaop_ = -1, u_alphaarg1_ = -1, u_alphaarg2_ = -1, u_texindex_ = -1, u_tfactor_ = -1,
          u_specular_add_ = -1, u_fog_ = -1, u_fog_color_ = -1, u_alpha_func_ = -1, u_alpha_ref_ = -1;
    bool states_dirty_ = true, target_dirty_ = true, textures_dirty_ = true;
    int layout_pretransformed_ = -1;
    bool pixel_nudged_ = false;
    uint32_t viewport_fvf_ = 0xFFFFFFFFu;
    Surface* bound_fbo_surface_ = nullptr;
    bool keep_frames_ = false;
    bool has_client_ = false;
    Rect client_{};
    PresentOverlay overlay_ = nullptr;
    void* overlay_context_ = nullptr;
    std::vector<Color> frame_;
    uint32_t frame_w_ = 0, frame_h_ = 0;
};

} // namespace

Device* make_gl_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps) {
    auto* window = static_cast<SDL_Window*>(params->hDeviceWindow ? params->hDeviceWindow : creation.hFocusWindow);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        std::fprintf(stderr, "gpu: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, ctx);
    CreationParameters c = creation;
    if (!c.hFocusWindow) c.hFocusWindow = window;
    auto* dev = new GlDevice(c, *params, caps, window, ctx);
    GlDevice::live_devices().push_back(dev);
    if (!dev->init()) {
        dev->Release();
        return nullptr;
    }
    dev->finish_setup();
    *params = dev->present_parameters();
    return dev;
}

void window_closing(void* sdl_window) {
    std::list<GlDevice*> devices = GlDevice::live_devices();
    for (GlDevice* d : devices)
        if (d->window() == sdl_window) d->window_closing();
}

void keep_presented_frames(Device* dev, bool on) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->keep_frames(on);
}

void set_client_area(Device* dev, const Rect& area) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->set_client(area);
}

void set_present_overlay(Device* dev, PresentOverlay overlay, void* context) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->set_overlay(overlay, context);
}

void* device_gl_context(Device* dev) {
    return dev && !dev->is_null() ? static_cast<GlDevice*>(dev)->gl_context() : nullptr;
}

bool device_gl_strings(Device* dev, std::string* vendor, std::string* renderer, std::string* version) {
    if (!dev || dev->is_null()) return false;
    static_cast<GlDevice*>(dev)->gl_strings(vendor, renderer, version);
    return true;
}

bool last_presented_frame(Device* dev, std::vector<Color>* pixels, uint32_t* width, uint32_t* height) {
    if (!dev || dev->is_null()) return false;
    return static_cast<GlDevice*>(dev)->last_frame(pixels, width, height);
}

} // namespace plat::gpu
