// The device over OpenGL 3.3 core. Every GPU surface is a texture whose row 0 is the top row of the picture, so
// render targets, uploads and read-backs all keep the engine's top-down order; only Present flips into the window.
// Pre-transformed vertices are placed with the whole-number pixel centres of the classic device, the viewport
// limits drawing like a scissor, and one shader program plays the fixed-function stages (shaders/fixed.*).
// Consecutive draws that change no state are gathered and sent as one upload and one draw (draw_batch.hpp); every
// state change, copy, read-back, upload and Present sends what is gathered first, so the order stays the engine's.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "platform/clock.hpp"
#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/device_window.hpp"
#include "platform/gpu/draw_batch.hpp"
#include "platform/gpu/effect.hpp"
#include "platform/gpu/frame_script.hpp"
#include "platform/gpu/held_steps.hpp"
#include "platform/gpu/kept_pixels.hpp"
#include "platform/gpu/pixel_format.hpp"
#include "platform/gpu/shader_sources.hpp"
#include "platform/gpu/stage_programs.hpp"
#include "platform/sys.hpp"
#include "platform/window_internal.hpp"
#include "platform/zeroed_bytes.hpp"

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

// How a surface's texels are stored. The back buffer, and render targets of X8R8G8B8 (the engine's screen copies),
// leave the driver to keep them in the order they come, blue first: the window's own order on the software
// renderer, so that the copies of the back buffer and its way to the window are plain row copies instead of drawn
// passes over every pixel. Every other texture keeps the sized format, red first: sampled in the window's order
// without the opaque-alpha swizzle, some programs come out wrong on the software renderer (red and blue swapped,
// or nothing drawn at all), and an X8R8G8B8 texture always has that swizzle.
GLenum storage_format(const Surface& s) {
    const bool in_window_order = (s.back_buffer && format_bytes(s.desc.Format) == 4) ||
                                 ((s.desc.Usage & USAGE_RENDERTARGET) && s.desc.Format == FMT_X8R8G8B8);
    return in_window_order ? GL_RGBA : gl_format(s.desc.Format).internal;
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
        batch_.clear(); // nothing will show it
        held_.clear();
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        shutdown();
        if (!context_) return;
        release_gl_objects();
        plat::detail::menu_strip_context_closing(context_);
        SDL_GL_DeleteContext(context_);
    }

    void release_gl_objects() {
        programs_.release();
        if (bicubic_) glDeleteProgram(bicubic_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (stream_buf_) glDeleteBuffers(1, &stream_buf_);
        if (batch_buf_) glDeleteBuffers(1, &batch_buf_);
        if (index_buf_) glDeleteBuffers(1, &index_buf_);
        glDeleteSamplers(MAX_STAGES, samplers_);
        while (!spares_.empty()) drop_spare(spares_.size() - 1);
        kept_.release();
        bicubic_ = vao_ = stream_buf_ = batch_buf_ = index_buf_ = bound_program_ = 0;
    }

    static std::list<GlDevice*>& live_devices() {
        static std::list<GlDevice*> list;
        return list;
    }

    bool init() {
        // The capabilities the device reports come from the context: texture size (at most 8192) and anisotropy.
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        if (max_size > 0) caps_.MaxTextureWidth = caps_.MaxTextureHeight = std::min<uint32_t>(max_size, 8192);
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat aniso = 0;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
            if (aniso >= 1.0f) caps_.MaxAnisotropy = static_cast<uint32_t>(aniso);
        }
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &stream_buf_);
        glGenBuffers(1, &batch_buf_);
        glGenBuffers(1, &index_buf_);
        glGenSamplers(MAX_STAGES, samplers_);
        for (uint32_t i = 0; i < MAX_STAGES; i++) glBindSampler(i, samplers_[i]);
        glEnable(GL_DEPTH_CLAMP);
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return glGetError() == GL_NO_ERROR;
    }

    // Shader programs are made as their combinations are first drawn: a start that shows nothing but cleared
    // frames compiles none.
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
        if (s->home == Home::Memory) return;
        flush();
        if (!current()) return;
        const bool target = (s->desc.Usage & USAGE_RENDERTARGET) != 0;
        bool fresh = s->mem.empty();
        if (fresh && target && take_spare(s)) {
            // A new render target's pixels are undefined; the engine remakes its screen copy every frame and
            // overwrites it at once, so a target reused for that keeps what the last one held. Taking it is
            // bookkeeping alone, which a repeated frame may do while its steps are held back.
            key_.clear();
            key_.put(Step::create).put(s->desc).put(s->gl_tex);
            hold_step();
            return;
        }
        unheld_step(false); // what follows makes a texture
        if (s->desc.Usage & USAGE_DEPTHSTENCIL) {
            create_depth(s);
            return;
        }
        GlFormat g = gl_format(s->desc.Format);
        if (take_spare(s)) {
            // The driver's storage is kept: fresh storage would cost it a page fault for every page written.
            if (fresh) {
                clear_texture(s); // other textures start as zeros
                return;
            }
            glBindTexture(GL_TEXTURE_2D, s->gl_tex);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(s->desc.Width),
                            static_cast<GLsizei>(s->desc.Height), g.format, g.type, s->mem.data());
            textures_dirty_ = true; // the texture bound to unit 0 changed
            return;
        }
        glGenTextures(1, &s->gl_tex);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, g.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage_format(*s)), static_cast<GLsizei>(s->desc.Width),
                     static_cast<GLsizei>(s->desc.Height), 0, g.format, g.type, fresh ? nullptr : s->mem.data());
        textures_dirty_ = true; // the texture bound to unit 0 changed
        if (fresh) clear_texture(s);
    }

    void gpu_destroy(Surface* s) override {
        if (held_.refers_to(s)) send_held(); // the held steps go while it exists
        if (s->gl_tex) flush();              // gathered draws may read or write it
        if (s == back_buffer_) back_buffer_plain_ = back_buffer_clear_pending_ = false;
        if (!current()) return;
        if (bound_fbo_surface_ == s) bound_fbo_surface_ = nullptr;
        textures_dirty_ = true; // the texture bound to unit 0 changed
        const bool spare =
            s->gl_tex && !s->back_buffer && !(s->desc.Usage & USAGE_DEPTHSTENCIL) && bytes_of(s) <= kSpareBytes;
        if (spare && spares_.size() < kSpares && spare_bytes() + bytes_of(s) <= kSpareBytes) {
            // Kept as it is with nothing else dropped: bookkeeping alone, which a repeated frame may do.
            key_.clear();
            key_.put(Step::destroy).put(s->gl_tex);
            hold_step();
        } else if (s->gl_tex) {
            unheld_step(false);
        }
        if (spare) {
            // Kept for the next texture of its kind: the engine remakes its screen copy every frame, and each
            // screen loads pictures of the sizes the one before had.
            while (!spares_.empty() && (spares_.size() == kSpares || spare_bytes() + bytes_of(s) > kSpareBytes))
                drop_spare(0);
            spares_.push_back({s->gl_tex, s->gl_fbo, s->desc.Format, s->desc.Width, s->desc.Height,
                               (s->desc.Usage & USAGE_RENDERTARGET) != 0, static_cast<uint64_t>(clock_look_ms())});
        } else {
            if (s->gl_fbo) glDeleteFramebuffers(1, &s->gl_fbo);
            if (s->gl_tex) glDeleteTextures(1, &s->gl_tex);
        }
        s->gl_fbo = s->gl_tex = 0;
    }

    void gpu_upload(Surface* s, const Rect& r, const uint8_t* data, uint32_t pitch) override {
        unheld_step(false);
        flush(); // gathered draws sample what the texture held before
        if (s == back_buffer_) back_buffer_plain_ = false;
        if (!current()) return;
        if (s == back_buffer_) settle_back_buffer();
        if (!s->gl_tex) return;
        GlFormat g = gl_format(s->desc.Format);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / format_bytes(s->desc.Format)));
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, g.format, g.type, data);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        textures_dirty_ = true; // the texture bound to unit 0 changed
    }

    void gpu_download(Surface* s, uint8_t* data, uint32_t pitch) override {
        unheld_step(true); // what is read must have been drawn
        flush();
        if (!current()) return;
        if (s == back_buffer_) {
            settle_back_buffer();
            read_back_buffer();
        }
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

    // The driver's copy is refreshed only when a draw reads the buffer directly: gathered draws copy from memory,
    // and a buffer refilled for every sprite would otherwise cost an upload per sprite.
    void gpu_vb_upload(VertexBuffer* vb, uint32_t offset, uint32_t size, bool discard) override {
        if (discard) offset = 0, size = vb->desc.Size; // the rest is kept in memory
        if (vb->gl_stale_from == vb->gl_stale_to) {
            vb->gl_stale_from = offset;
            vb->gl_stale_to = offset + size;
        } else {
            vb->gl_stale_from = std::min(vb->gl_stale_from, offset);
            vb->gl_stale_to = std::max(vb->gl_stale_to, offset + size);
        }
    }

    void refresh_vb(VertexBuffer* vb) {
        glBindBuffer(GL_ARRAY_BUFFER, vb->gl_buf);
        if (vb->gl_stale_from == vb->gl_stale_to) return;
        if (vb->gl_stale_from == 0 && vb->gl_stale_to == vb->desc.Size)
            glBufferData(GL_ARRAY_BUFFER, vb->desc.Size, vb->mem.data(), GL_DYNAMIC_DRAW);
        else
            glBufferSubData(GL_ARRAY_BUFFER, vb->gl_stale_from, vb->gl_stale_to - vb->gl_stale_from,
                            vb->mem.data() + vb->gl_stale_from);
        vb->gl_stale_from = vb->gl_stale_to = 0;
    }

    void keep_frames(bool on) { keep_frames_ = on; }
    void unseen(bool on) {
        if (on == unseen_) return;
        send_held();
        flush();
        script_.forget(); // the back buffer no longer holds what the script's last frame drew
        unseen_ = on;
        target_dirty_ = true; // the scissor follows
    }
    uint32_t stale_reads() const { return stale_reads_; }
    bool links_twin(const std::string& definitions) {
        return current() && programs_.get_twin(definitions, stage_key(tss_, bound_, rs_)) != nullptr;
    }
    uint32_t draw_calls() const { return draw_calls_; }
    void watch(void (*shown)(void*), void* context) {
        shown_ = shown;
        shown_context_ = context;
    }
    void gather(bool on) {
        send_held();
        flush();
        gather_ = on;
    }
    void repeat(bool on) {
        send_held();
        script_.forget();
        repeats_ = on;
    }
    uint32_t frames_held_back() const { return frames_held_back_; }
    SpareTextures spares() const { return {static_cast<uint32_t>(spares_.size()), spare_bytes()}; }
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
    void on_target_changed() override {
        flush();
        target_dirty_ = true;
        state_epoch_++;
    }
    void on_states_changed() override {
        flush();
        states_dirty_ = true;
        state_epoch_++;
    }
    void on_textures_changed() override {
        flush();
        textures_dirty_ = true;
        state_epoch_++;
    }

    void on_clear(const Rect& r, Color color) override {
        key_.clear();
        key_.put(Step::clear).put(r).put(color);
        put_states();
        if (hold_step()) {
            HeldStep h;
            h.state = held_.state_for(draw_state(), state_epoch_);
            h.rect = r;
            h.color = color;
            held_.add(h);
            wrote(target_);
            return;
        }
        clear_now(r, color);
        wrote(target_);
    }

    void clear_now(const Rect& r, Color color) {
        flush();
        if (!current()) return;
        if (target_ == back_buffer_) {
            const SurfaceDesc& d = back_buffer_->desc;
            bool whole = r.left == 0 && r.top == 0 && r.right == static_cast<int32_t>(d.Width) &&
                         r.bottom == static_cast<int32_t>(d.Height);
            // A 32-bit back buffer holds the colour as given (other formats keep what their rounding makes of
            // it). Its clear waits until something draws into it or reads it: a frame with nothing drawn is shown
            // by clearing the window alone.
            if (whole && format_bytes(d.Format) == 4) {
                back_buffer_plain_ = back_buffer_clear_pending_ = true;
                back_buffer_stale_ = false;
                back_buffer_colour_ = color;
                target_dirty_ = true; // the next draw binds the target, and so clears it first
                return;
            }
            back_buffer_plain_ = false;
        }
        bind_target_fbo();
        glEnable(GL_SCISSOR_TEST);
        if (skips_drawing())
            glScissor(0, 0, 0, 0);
        else
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        clear_bound(color);
    }

    // Clears what the bound framebuffer's scissor leaves open, with every channel written.
    void clear_bound(Color color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        float c[4];
        color_floats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        target_dirty_ = states_dirty_ = true; // scissor and mask follow the states again
    }

    void on_clear_depth(const Rect& r, uint32_t flags, float z, uint32_t stencil) override {
        unheld_step(false);
        flush();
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
        const EffectValues fx = effect_values();
        const uint8_t* from = data ? data : vb->mem.data() + offset;
        // The vertices a draw reads: the last one may be shorter than the stride.
        const size_t bytes = static_cast<size_t>(vertices - 1) * stride + vertex_layout(fvf_).stride;
        key_.clear();
        key_.put(Step::draw).put(type).put(vertices).put(stride).put(fx);
        put_states();
        key_.put_bytes(from, bytes);
        if (depth_) {
            unheld_step(false); // depth is not followed from frame to frame
        } else if (hold_step()) {
            HeldStep h;
            h.kind = HeldStep::Kind::draw;
            h.state = held_.state_for(draw_state(), state_epoch_);
            h.type = type;
            h.vertices = vertices;
            h.stride = stride;
            h.bytes = held_.keep_bytes(from, bytes, static_cast<size_t>(vertices) * stride);
            h.effect = fx;
            held_.add(h);
            wrote(target_);
            return;
        }
        draw_now(type, vertices, data, vb, offset, stride, fx);
        wrote(target_);
    }

    void draw_now(PrimitiveType type, uint32_t vertices, const uint8_t* data, VertexBuffer* vb, uint32_t offset,
                  uint32_t stride, const EffectValues& fx) {
        if (!current()) return;
        if (target_ == back_buffer_) back_buffer_plain_ = false;
        skips_drawing();
        const bool bicubic = fx.bicubic;
        const uint8_t* from = data ? data : vb->mem.data() + offset;
        bool joins = gather_ && batch_.accepts(type, vertices, stride);
        // Whether every vertex is fully opaque may decide whether the draw blends (blend_keeps_source).
        const bool diffuse_full = rs_[RS_ALPHABLENDENABLE] && diffuse_alpha_full(from, vertices, stride);
        if (!batch_.empty() && !(joins && fvf_ == batch_fvf_ && bicubic == batch_bicubic_ && !any_dirty() &&
                                 (diffuse_full == batch_diffuse_full_ || !blend_follows_diffuse_)))
            flush();
        if (batch_.empty() && !set_up_draw(fx, type, diffuse_full)) return;
        batch_diffuse_full_ = diffuse_full;
        if (joins) {
            batch_.add(type, from, vertices, stride);
            batch_fvf_ = fvf_;
            batch_bicubic_ = bicubic;
            return;
        }
        uintptr_t base = offset;
        if (data) {
            glBindBuffer(GL_ARRAY_BUFFER, stream_buf_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * stride, data, GL_STREAM_DRAW);
            base = 0;
        } else {
            refresh_vb(vb);
        }
        point_attributes(vertex_layout(fvf_), stride, base);
        glDrawArrays(gl_primitive(type), 0, static_cast<GLsizei>(vertices));
        draw_calls_++;
    }

    // Meshes are drawn as they come: a frame with one is never held back as a repeat of the last.
    void on_draw_indexed(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                         uint32_t start_index, uint32_t index_count) override {
        unheld_step(false);
        flush();
        if (!current()) return;
        if (target_ == back_buffer_) back_buffer_plain_ = false;
        skips_drawing();
        declared_ = true;
        const bool ready = set_up_draw(effect_values(), type, false);
        declared_ = false;
        if (!ready) return;
        const StageKey key = stage_key(tss_, bound_, rs_);
        if (effect_ && !effect_->vertex_twin().empty()) {
            if (!use_twin(key)) return;
        } else if (const StageProgram* p = programs_.get(key)) { // the fixed stages: transformed vertices
            glUniform1i(p->pretransformed, 0);
        }
        refresh_vb(stream_);
        point_declaration(declaration_->elements, stream_stride_, stream_offset_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buf_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count) * 2,
                     indices_->mem.data() + static_cast<size_t>(start_index) * 2, GL_STREAM_DRAW);
        glDrawRangeElementsBaseVertex(gl_primitive(type), min_index, min_index + num_vertices - 1,
                                      static_cast<GLsizei>(index_count), GL_UNSIGNED_SHORT, nullptr, base_vertex);
        draw_calls_++;
        for (GLuint i = kDeclarationOnly; i < kAttributes; i++) glDisableVertexAttribArray(i); // FVF draws point 0-10
        wrote(target_);
    }

    Result on_stretch(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter f) override {
        key_.clear();
        key_.put(Step::stretch).put(src->gl_tex).put(dst->gl_tex).put(sr).put(dr).put(f);
        if (src->gl_tex && dst->gl_tex && context_) {
            if (hold_step()) { // a copy between two textures that exist: it cannot fail
                HeldStep h;
                h.kind = HeldStep::Kind::stretch;
                h.src = src, h.dst = dst, h.rect = sr, h.rect2 = dr, h.filter = f;
                held_.add(h);
                wrote(dst);
                return OK;
            }
        } else {
            unheld_step(false);
        }
        Result r = stretch_now(src, sr, dst, dr, f);
        wrote(dst);
        return r;
    }

    Result stretch_now(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter f) {
        flush();
        if (dst == back_buffer_) back_buffer_plain_ = false;
        if (!current()) return E_FAIL;
        if (src == back_buffer_ || dst == back_buffer_) settle_back_buffer();
        if (!src->gl_tex || !dst->gl_tex) return ERR_INVALIDCALL;
        if (src == back_buffer_) read_back_buffer();
        if (dst == back_buffer_ && unseen_) {
            back_buffer_stale_ = true;
            return OK;
        }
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
        give_back_idle();
        if (!repeats_ || unseen_) return present_now(src, dst);
        key_.clear();
        key_.put(Step::present);
        if (!context_) unheld_step(false);
        if (hold_step()) {
            // Every step was the script's: the back buffer already holds this frame, and it is shown again.
            script_.end_frame();
            held_.clear();
            next_frame();
            frames_held_back_++;
            return present_now(src, dst);
        }
        Result r = present_now(src, dst);
        switch (script_.end_frame()) {
        case FrameScript::End::snapshot:
            for (const auto& [name, t] : script_.report()) {
                if (name == back_buffer_->gl_tex) settle_back_buffer();
                kept_.keep(name, t.width, t.height);
            }
            after_read_back();
            break;
        case FrameScript::End::compare: {
            bool unchanged = true;
            for (const auto& [name, t] : script_.report()) {
                if (name == back_buffer_->gl_tex) settle_back_buffer();
                unchanged = unchanged && kept_.same(name, t.width, t.height);
            }
            kept_.clear();
            after_read_back();
            script_.checked(unchanged);
            break;
        }
        default:
            break;
        }
        next_frame();
        return r;
    }

    Result present_now(const Rect& src, const Rect* dst) {
        flush();
        if (!current()) return ERR_DEVICELOST;
        if (unseen_) { // nothing is shown: the frame's drawing went no further than the vertices
            if (shown_) shown_(shown_context_);
            return OK;
        }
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
        bool covers = d.left <= 0 && d.top <= 0 && d.right >= w && d.bottom >= h;
        if (back_buffer_plain_) {
            // A back buffer holding one cleared colour is shown by clearing the window with it: copying it would
            // cost the renderer a pass over every pixel for the same picture. The window is cleared whole (a
            // clear of part of it is a drawn rectangle to the renderer), then the bands beside the picture.
            float c[4];
            color_floats(back_buffer_colour_, c);
            glClearColor(c[0], c[1], c[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (!covers && (back_buffer_colour_ & 0xFFFFFFu) != 0) clear_bands(d, w, h); // else black already
        } else {
            settle_back_buffer();
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            bool same = d.right - d.left == src.right - src.left && d.bottom - d.top == src.bottom - src.top;
            glBlitFramebuffer(src.left, src.top, src.right, src.bottom, d.left, h - d.top, d.right, h - d.bottom,
                              GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
            // Only the parts of the window that the picture leaves free are cleared, after the copy: a clear of
            // the whole window ahead of it would be written out in full before the copy could start.
            if (!covers) clear_bands(d, w, h);
        }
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
        if (shown_) shown_(shown_context_);
        bound_fbo_surface_ = nullptr;
        target_dirty_ = states_dirty_ = true;
        return OK;
    }

    bool on_reset() override {
        script_.forget();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (params_.BackBufferWidth == 0) params_.BackBufferWidth = w > 0 ? static_cast<uint32_t>(w) : 640;
        if (params_.BackBufferHeight == 0) params_.BackBufferHeight = h > 0 ? static_cast<uint32_t>(h) : 480;
        SDL_GL_SetSwapInterval(params_.PresentationInterval == PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
        return true;
    }

private:
    // --- repeated frames (frame_script.hpp) ---

    enum class Step : uint8_t { clear, draw, stretch, present, create, destroy };

    // The states a step draws with, into key_: whole at a frame's first step and after any change, else a mark
    // that they are those of the step before.
    void put_states() {
        if (state_epoch_ == keyed_epoch_ && fvf_ == keyed_fvf_) {
            key_.put(uint8_t{0});
            return;
        }
        keyed_epoch_ = state_epoch_;
        keyed_fvf_ = fvf_;
        key_.put(uint8_t{1}).put(rs_).put(tss_).put(samp_).put(world_).put(view_).put(projection_).put(viewport_);
        key_.put(fvf_).put(target_->gl_tex).put(depth_ ? depth_->gl_tex : 0u);
        for (Texture* t : textures_) key_.put(t && t->level0 ? t->level0->gl_tex : 0u);
    }

    DrawState draw_state() const {
        DrawState d;
        std::memcpy(d.rs, rs_, sizeof(d.rs));
        std::memcpy(d.tss, tss_, sizeof(d.tss));
        std::memcpy(d.samp, samp_, sizeof(d.samp));
        std::copy_n(textures_, MAX_STAGES, d.textures);
        d.world = world_, d.view = view_, d.projection = projection_, d.viewport = viewport_;
        d.target = target_, d.depth = depth_, d.fvf = fvf_;
        return d;
    }

    // Puts the states back as the held step had them (no counts change: the objects are alive and stay held by
    // whoever held them), for the drawing code to read.
    void use_draw_state(const DrawState& d) {
        std::memcpy(rs_, d.rs, sizeof(d.rs));
        std::memcpy(tss_, d.tss, sizeof(d.tss));
        std::memcpy(samp_, d.samp, sizeof(d.samp));
        std::copy_n(d.textures, MAX_STAGES, textures_);
        world_ = d.world, view_ = d.view, projection_ = d.projection, viewport_ = d.viewport;
        target_ = d.target, depth_ = d.depth, fvf_ = d.fvf;
        states_dirty_ = target_dirty_ = textures_dirty_ = true;
    }

    // The step described in key_: true when it is held back (the frame so far is the repeated script's). One that
    // is not sends the held steps first.
    bool hold_step() {
        if (!repeats_ || unseen_) return false;
        if (script_.step(key_)) return true;
        if (script_.mode() == FrameScript::Mode::holding) {
            send_held();
            script_.step(key_);
        }
        return false;
    }

    // A step that holding back cannot stand for: the held steps go first; unless repeatable, the frame serves as
    // no script.
    void unheld_step(bool repeatable) {
        if (!repeats_ || unseen_) return;
        send_held(repeatable);
        if (!repeatable) script_.unrepeatable();
    }

    // The held steps after all, in their order, each with its own states.
    void send_held(bool same_steps = false) {
        if (script_.mode() != FrameScript::Mode::holding) return;
        if (!held_.empty()) {
            const DrawState now = draw_state();
            size_t in_use = SIZE_MAX;
            for (const HeldStep& h : held_.steps()) {
                if (h.kind != HeldStep::Kind::stretch && h.state != in_use) {
                    flush();
                    use_draw_state(held_.state(h.state));
                    in_use = h.state;
                }
                switch (h.kind) {
                case HeldStep::Kind::clear:
                    clear_now(h.rect, h.color);
                    break;
                case HeldStep::Kind::draw:
                    draw_now(h.type, h.vertices, held_.bytes(h.bytes), nullptr, 0, h.stride, h.effect);
                    break;
                case HeldStep::Kind::stretch:
                    stretch_now(h.src, h.rect, h.dst, h.rect2, h.filter);
                    break;
                }
            }
            flush();
            use_draw_state(now);
            held_.clear();
        }
        script_.sent(same_steps);
    }

    void wrote(const Surface* s) {
        if (repeats_ && !unseen_ && s && s->gl_tex)
            script_.wrote(s->gl_tex, {s->desc.Width, s->desc.Height, s->desc.Format});
    }

    // Each frame's first step describes its states whole.
    void next_frame() { keyed_epoch_ = 0; }

    // Textures were read through a framebuffer of the reader's.
    void after_read_back() {
        bound_fbo_surface_ = nullptr;
        target_dirty_ = true;
    }

    // The bicubic technique's program (the fixed vertex stage with its own fragment stage), made at first use.
    bool use_bicubic(bool pretransformed, const EffectValues& fx) {
        if (!bicubic_ && !bicubic_failed_) {
            bicubic_ = link_program(shader_fixed_vert, shader_bicubic_frag);
            bicubic_failed_ = bicubic_ == 0;
            if (bicubic_) {
                use_program(bicubic_);
                glUniform1i(glGetUniformLocation(bicubic_, "u_sampler0"), 0);
                b_pretransformed_ = glGetUniformLocation(bicubic_, "u_pretransformed");
                b_target_size_ = glGetUniformLocation(bicubic_, "u_target_size");
                b_vsize_ = glGetUniformLocation(bicubic_, "vSize");
                b_d2u_ = glGetUniformLocation(bicubic_, "d2u");
            }
        }
        if (!bicubic_) return false;
        use_program(bicubic_);
        glUniform1i(b_pretransformed_, pretransformed ? 1 : 0);
        glUniform2f(b_target_size_, static_cast<float>(target_->desc.Width), static_cast<float>(target_->desc.Height));
        glUniform4fv(b_vsize_, 1, fx.size);
        glUniform4fv(b_d2u_, 1, fx.d2u);
        return true;
    }

    // The technique drawing now, with the values its parameters hold.
    EffectValues effect_values() const {
        EffectValues fx;
        fx.bicubic = effect_ && std::strcmp(effect_->technique_name(), "TShader") == 0;
        if (!fx.bicubic) return fx;
        const Effect::Parameter* size = effect_->parameter("vSize");
        const Effect::Parameter* d2u = effect_->parameter("d2u");
        if (size) std::copy_n(size->value.data(), std::min<size_t>(4, size->value.size()), fx.size);
        if (d2u) std::copy_n(d2u->value.data(), std::min<size_t>(4, d2u->value.size()), fx.d2u);
        return fx;
    }

    void use_program(GLuint p) {
        if (bound_program_ == p) return;
        glUseProgram(p);
        bound_program_ = p;
    }

    bool any_dirty() const {
        return states_dirty_ || target_dirty_ || textures_dirty_ || viewport_fvf_ != layout_key();
    }
    // What the viewport's use depends on: the FVF, or the untransformed vertices of a declaration.
    static constexpr uint32_t kDeclaredLayout = 0xFFFFFFFEu;
    uint32_t layout_key() const { return declared_ ? kDeclaredLayout : fvf_; }

    // Brings the context's states up to the device's for the draw about to be made or gathered. The fixed
    // program takes the states' uniforms; the bicubic one, where the effect asks for it, is bound last.
    bool set_up_draw(const EffectValues& fx, PrimitiveType type, bool diffuse_full) {
        const bool bicubic = fx.bicubic;
        if (viewport_fvf_ != layout_key()) target_dirty_ = true;
        if (target_dirty_) apply_target();
        if (states_dirty_)
            apply_states();
        else if (textures_dirty_)
            apply_textures();
        const StageKey key = stage_key(tss_, bound_, rs_);
        const StageProgram* p = programs_.get(key);
        if (!p) return false;
        const bool keeps = !bicubic && blend_keeps_source(key, true);
        blend_follows_diffuse_ = keeps && !blend_keeps_source(key, false);
        set_blending(rs_[RS_ALPHABLENDENABLE] && !(keeps && (diffuse_full || !blend_follows_diffuse_)));
        use_program(p->id);
        VertexLayout l = vertex_layout(fvf_);
        glUniform1i(p->pretransformed, l.rhw ? 1 : 0);
        // A one-pixel point or a line through pixel corners lights the pixel up and left of them, by the classic
        // device's top-left rule; the rasteriser here would light none or either. (A gathering holds one class of
        // primitive, so the nudge holds for all of it.)
        const bool thin = type == PT_POINTLIST || type == PT_LINELIST || type == PT_LINESTRIP;
        glUniform1f(p->pixel_nudge, thin ? 1.0f / 64.0f : 0.0f);
        glUniform2f(p->target_size, static_cast<float>(target_->desc.Width), static_cast<float>(target_->desc.Height));
        Matrix wvp = multiply(multiply(world_, view_), projection_);
        glUniformMatrix4fv(p->world_view_proj, 1, GL_FALSE, &wvp.m[0][0]);
        fragment_uniforms(*p);
        // Without its program the technique draws with the fixed stages, as before it was made.
        if (bicubic) use_bicubic(l.rhw, fx);
        return true;
    }

    // Blending that writes every fragment as it comes is left off, which the software renderer does faster. That
    // holds for the factors (one, zero), and for (source alpha or one, one minus source alpha or zero) where the
    // stages give every fragment an alpha of exactly one, as a screen copy drawn from an X8 texture with opaque
    // vertices has. (The bicubic program's weighted sums may fall a hair short of one: it blends as set.)
    bool blend_keeps_source(const StageKey& key, bool diffuse_full) const {
        const uint32_t* rs = rs_;
        if (rs[RS_BLENDOP] != BLENDOP_ADD || rs[RS_SEPARATEALPHABLENDENABLE]) return false;
        GLenum src, dst;
        blend_pair(rs[RS_SRCBLEND], rs[RS_DESTBLEND], &src, &dst);
        if (src == GL_ONE && dst == GL_ZERO) return true;
        if ((src != GL_SRC_ALPHA && src != GL_ONE) || (dst != GL_ONE_MINUS_SRC_ALPHA && dst != GL_ZERO)) return false;
        bool opaque[MAX_STAGES] = {};
        for (uint32_t i = 0; i < MAX_STAGES; i++)
            opaque[i] = bound_[i] && format_has_no_alpha(textures_[i]->level0->desc.Format);
        return stages_give_full_alpha(key, opaque, (rs[RS_TEXTUREFACTOR] >> 24) == 0xFF, diffuse_full);
    }

    // Whether every vertex's diffuse alpha is full (a layout without a diffuse colour gives white).
    bool diffuse_alpha_full(const uint8_t* v, uint32_t vertices, uint32_t stride) const {
        const int32_t at = vertex_layout(fvf_).diffuse;
        if (at < 0) return true;
        for (uint32_t i = 0; i < vertices; i++)
            if (v[static_cast<size_t>(i) * stride + static_cast<uint32_t>(at) + 3] != 0xFF) return false;
        return true;
    }

    void set_blending(bool on) {
        if (blend_on_ == (on ? 1 : 0)) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blend_on_ = on ? 1 : 0;
    }

    // Sends the gathered draws with the states they were gathered under (nothing has changed them since).
    void flush() {
        if (batch_.empty()) return;
        if (!current()) {
            batch_.clear();
            return;
        }
        draw_batch();
    }

    void draw_batch() {
        if (batch_.empty()) return;
        const std::vector<uint8_t>& bytes = batch_.staged();
        glBindBuffer(GL_ARRAY_BUFFER, batch_buf_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch_buf_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
        point_attributes(vertex_layout(batch_fvf_), batch_.stride(), 0);
        GLenum mode = batch_.kind() == DrawBatch::Kind::points  ? GL_POINTS
                      : batch_.kind() == DrawBatch::Kind::lines ? GL_LINES
                                                                : GL_TRIANGLES;
        glDrawElements(mode, static_cast<GLsizei>(batch_.indices().size()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(batch_.index_offset()));
        draw_calls_++;
        batch_.clear();
    }

    void point_attributes(const VertexLayout& l, uint32_t stride, uintptr_t base) {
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
    }

    // Where a declaration's elements go: position 0, colours 1 and 2 and texture sets 3 to 10 as for FVF vertices,
    // then what only declarations carry (shaders/model.vert reads them there). An element of another usage is not
    // read; an attribute no element names keeps the value the fixed stages expect of a missing one.
    static constexpr GLuint kDeclarationOnly = 11, kAttributes = 16;
    static int32_t attribute_of(const VertexElement& e) {
        switch (e.Usage) {
        case DECLUSAGE_POSITION:
            return e.UsageIndex == 0 ? 0 : e.UsageIndex == 1 ? 12 : -1;
        case DECLUSAGE_COLOR:
            return e.UsageIndex < 2 ? 1 + e.UsageIndex : -1;
        case DECLUSAGE_TEXCOORD:
            return e.UsageIndex < 8 ? 3 + e.UsageIndex : -1;
        case DECLUSAGE_NORMAL:
            return e.UsageIndex == 0 ? 11 : e.UsageIndex == 1 ? 13 : -1;
        case DECLUSAGE_BLENDWEIGHT:
            return e.UsageIndex == 0 ? 14 : -1;
        case DECLUSAGE_BLENDINDICES:
            return e.UsageIndex == 0 ? 15 : -1;
        default:
            return -1;
        }
    }

    void point_declaration(const std::vector<VertexElement>& elements, uint32_t stride, uintptr_t base) {
        bool pointed[kAttributes] = {};
        for (const VertexElement& e : elements) {
            const int32_t at = attribute_of(e);
            if (at < 0) continue;
            const GLuint index = static_cast<GLuint>(at);
            const void* where = reinterpret_cast<const void*>(base + e.Offset);
            glEnableVertexAttribArray(index);
            if (e.Type == DECLTYPE_D3DCOLOR)
                glVertexAttribPointer(index, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), where);
            else
                glVertexAttribPointer(index, static_cast<GLint>(decl_type_bytes(e.Type) / 4), GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(stride), where);
            pointed[index] = true;
        }
        for (GLuint i = 0; i < kAttributes; i++) {
            if (pointed[i]) continue;
            glDisableVertexAttribArray(i);
            const float missing = i == 1 ? 1.0f : 0.0f; // no diffuse colour: white
            glVertexAttrib4f(i, missing, missing, missing, i == 1 || i == 2 ? missing : 1.0f);
        }
    }

    // The effect's vertex twin before the stages' fragment program, its parameters as the uniforms of their names.
    bool use_twin(const StageKey& key) {
        TwinProgram* p = programs_.get_twin(effect_->vertex_twin(), key);
        if (!p) return false;
        use_program(p->id);
        fragment_uniforms(*p);
        for (const Effect::Parameter& e : effect_->parameters()) {
            if (e.floats == 0) continue;
            const GLint at = p->uniform(e.name);
            if (at < 0) continue;
            const GLsizei n = static_cast<GLsizei>(e.elements);
            const float* v = e.value.data();
            if (e.kind != Effect::Kind::number) {
                std::vector<GLint> whole(e.value.begin(), e.value.end());
                glUniform1iv(at, static_cast<GLsizei>(whole.size()), whole.data());
            } else if (e.floats == 16) {
                glUniformMatrix4fv(at, n, GL_FALSE, v);
            } else if (e.floats == 4) {
                glUniform4fv(at, n, v);
            } else if (e.floats == 3) {
                glUniform3fv(at, n, v);
            } else if (e.floats == 2) {
                glUniform2fv(at, n, v);
            } else {
                glUniform1fv(at, n, v);
            }
        }
        return true;
    }

    // The fixed fragment stage's values: texture factor, fog colour and the alpha test's reference.
    void fragment_uniforms(const StageProgram& p) {
        float tf[4], fog[4];
        color_floats(rs_[RS_TEXTUREFACTOR], tf);
        glUniform4fv(p.tfactor, 1, tf);
        color_floats(rs_[RS_FOGCOLOR], fog);
        glUniform3f(p.fog_color, fog[0], fog[1], fog[2]);
        glUniform1f(p.alpha_ref, static_cast<float>(rs_[RS_ALPHAREF] & 0xFF));
    }

    // Textures given back, ready for the next one of the same format and size.
    struct Spare {
        GLuint tex, fbo;
        Format format;
        uint32_t width, height;
        bool target;      // was a render target: only those hand on their pixels
        uint64_t kept_at; // when it was given back (ms)
    };
    static constexpr size_t kSpares = 16;
    static constexpr uint64_t kSpareBytes = 32ull << 20; // a screen copy of the largest window and some change

    static uint64_t bytes_of(const Surface* s) {
        return uint64_t{s->desc.Width} * s->desc.Height * format_bytes(s->desc.Format);
    }
    uint64_t spare_bytes() const {
        uint64_t n = 0;
        for (const Spare& sp : spares_) n += uint64_t{sp.width} * sp.height * format_bytes(sp.format);
        return n;
    }

    bool take_spare(Surface* s) {
        for (size_t i = 0; i < spares_.size(); i++) {
            const Spare& sp = spares_[i];
            bool target = (s->desc.Usage & USAGE_RENDERTARGET) != 0;
            if (sp.format != s->desc.Format || sp.width != s->desc.Width || sp.height != s->desc.Height ||
                sp.target != target)
                continue;
            s->gl_tex = sp.tex;
            s->gl_fbo = sp.fbo;
            spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    // What nothing has taken for a while goes back to the system, once a frame: a screen that stands still (the
    // idle title) holds no textures and pixel blocks kept for loads that are over.
    void give_back_idle() {
        const uint64_t now = static_cast<uint64_t>(clock_look_ms());
        while (!spares_.empty() && now - spares_.front().kept_at >= kZeroedKeptMs && current()) drop_spare(0);
        zeroed_bytes_trim();
    }

    void drop_spare(size_t i) {
        if (spares_[i].fbo) glDeleteFramebuffers(1, &spares_[i].fbo);
        glDeleteTextures(1, &spares_[i].tex);
        spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Fresh video memory reads as zeros, so that read-backs are deterministic. Cleared as a target, which costs
    // the driver far less than an upload of zeros; a format that cannot be a target takes the upload.
    void clear_texture(Surface* s) {
        GLuint fbo = fbo_of(s);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        bound_fbo_surface_ = s;
        target_dirty_ = states_dirty_ = true; // scissor and mask follow the states again
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glDisable(GL_SCISSOR_TEST);
            clear_bound(0);
            return;
        }
        GlFormat g = gl_format(s->desc.Format);
        std::vector<uint8_t> zero(static_cast<size_t>(s->pitch()) * s->desc.Height, 0);
        glBindTexture(GL_TEXTURE_2D, s->gl_tex);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(s->desc.Width),
                        static_cast<GLsizei>(s->desc.Height), g.format, g.type, zero.data());
        textures_dirty_ = true;
    }

    // The clear that a plainly cleared back buffer has been spared, made before anything draws into it or reads it.
    void settle_back_buffer() {
        if (!back_buffer_clear_pending_) return;
        back_buffer_clear_pending_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_of(back_buffer_));
        bound_fbo_surface_ = back_buffer_;
        glDisable(GL_SCISSOR_TEST);
        clear_bound(back_buffer_colour_);
    }

    // Unseen frames: whether what is about to be drawn into the target is left out (the back buffer's, whose
    // picture is then stale until it is cleared whole); and a read of the back buffer, counted when stale.
    bool unseen_target() const { return unseen_ && target_ == back_buffer_; }
    bool skips_drawing() {
        if (!unseen_target()) return false;
        back_buffer_stale_ = true;
        return true;
    }
    void read_back_buffer() {
        if (back_buffer_stale_) stale_reads_++;
    }

    // The window's parts above, below, left and right of the picture rectangle d (rows top first) in black.
    static void clear_bands(const Rect& d, int w, int h) {
        const Rect bands[4] = {
            {0, 0, w, d.top}, {0, d.bottom, w, h}, {0, d.top, d.left, d.bottom}, {d.right, d.top, w, d.bottom}};
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        for (const Rect& b : bands) {
            Rect r{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, w), std::min(b.bottom, h)};
            if (r.left >= r.right || r.top >= r.bottom) continue;
            glScissor(r.left, h - r.bottom, r.right - r.left, r.bottom - r.top);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // Another GL context (a dialog window's) may have been made current since the device last drew.
    // False once the window is gone: the device then keeps its memory-side state and draws nothing.
    bool current() {
        if (!context_) return false;
        if (SDL_GL_GetCurrentContext() == context_) return true;
        SDL_GL_MakeCurrent(window_, context_);
        draw_batch(); // gathered before the other context took over; this context's states are still theirs
        restore_own_state();
        return true;
    }

public:
    // The window is about to be destroyed: every GL object goes with the context while it can still be made current.
    void window_closing() {
        batch_.clear();
        held_.clear(); // nothing will show them
        script_.forget();
        if (!current()) return;
        for (Surface* s : surfaces_) gpu_destroy(s);
        for (VertexBuffer* vb : buffers_) gpu_vb_destroy(vb);
        release_gl_objects();
        plat::detail::menu_strip_context_closing(context_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        window_ = nullptr;
    }
    SDL_Window* window() const { return window_; }

private:
    // Someone else drew with the context: take back what the device relies on.
    void restore_own_state() {
        glUseProgram(0);
        bound_program_ = 0;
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
        blend_on_ = -1;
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
        if (target_ == back_buffer_) settle_back_buffer();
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
        if (unseen_target())
            glScissor(0, 0, 0, 0);
        else
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        if (!declared_ && (vertex_layout(fvf_).rhw || !vertex_layout(fvf_).valid)) {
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
        attach_depth();
        apply_depth_states();
        target_dirty_ = false;
        viewport_fvf_ = layout_key();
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
        for (uint32_t i = 0; i < MAX_STAGES; i++) {
            Texture* t = textures_[i];
            bound_[i] = t && t->level0->gl_tex;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, bound_[i] ? t->level0->gl_tex : 0);
        }
        glActiveTexture(GL_TEXTURE0);
        textures_dirty_ = false;
    }

    void apply_states() {
        const uint32_t* rs = rs_;
        // Whether blending is on is settled per draw (set_up_draw): it may be left off where it changes nothing.
        if (rs[RS_ALPHABLENDENABLE]) {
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
        for (uint32_t i = 0; i < MAX_STAGES; i++) {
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
        states_dirty_ = false;
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    StagePrograms programs_;
    bool bound_[MAX_STAGES] = {};
    GLuint bicubic_ = 0, vao_ = 0, stream_buf_ = 0, batch_buf_ = 0, index_buf_ = 0, bound_program_ = 0;
    bool bicubic_failed_ = false;
    GLint b_pretransformed_ = -1, b_target_size_ = -1, b_vsize_ = -1, b_d2u_ = -1;
    DrawBatch batch_;
    std::vector<Spare> spares_;
    uint32_t batch_fvf_ = 0;
    bool batch_bicubic_ = false;
    bool batch_diffuse_full_ = false;    // the gathered draws' vertices are all fully opaque
    bool blend_follows_diffuse_ = false; // ...and whether the gathering blends depends on that
    bool gather_ = true;
    FrameScript script_;
    HeldSteps held_;
    KeptPixels kept_;
    StepKey key_;              // the step being described
    uint64_t state_epoch_ = 1; // counts the changes of states, targets and textures
    uint64_t keyed_epoch_ = 0; // ...as put_states last described them
    uint32_t keyed_fvf_ = 0;
    bool repeats_ = true; // repeated frames are held back
    uint32_t frames_held_back_ = 0;
    void (*shown_)(void*) = nullptr;
    void* shown_context_ = nullptr;
    bool back_buffer_plain_ = false;         // the back buffer holds nothing but one cleared colour
    bool back_buffer_clear_pending_ = false; // ...which has not been cleared into it yet
    Color back_buffer_colour_ = 0;
    uint32_t draw_calls_ = 0;
    GLuint samplers_[MAX_STAGES] = {};
    bool states_dirty_ = true, target_dirty_ = true, textures_dirty_ = true;
    int blend_on_ = -1; // whether the context blends; -1 when not known
    uint32_t viewport_fvf_ = 0xFFFFFFFFu;
    bool declared_ = false; // an indexed draw is being set up: its vertices are read through a declaration
    Surface* bound_fbo_surface_ = nullptr;
    bool keep_frames_ = false;
    bool unseen_ = false;            // frames drawn into the back buffer go no further than their vertices
    bool back_buffer_stale_ = false; // ...and the back buffer does not hold what was drawn since its last whole clear
    uint32_t stale_reads_ = 0;
    bool has_client_ = false;
    Rect client_{};
    PresentOverlay overlay_ = nullptr;
    void* overlay_context_ = nullptr;
    std::vector<Color> frame_;
    uint32_t frame_w_ = 0, frame_h_ = 0;
};

} // namespace

void window_framebuffer_attributes() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

Device* make_gl_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps) {
    auto* window = static_cast<SDL_Window*>(params->hDeviceWindow ? params->hDeviceWindow : creation.hFocusWindow);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_framebuffer_attributes();
    SDL_GLContext ctx;
    {
        AllProcessors wide; // the renderer's workers draw on every processor
        ctx = SDL_GL_CreateContext(window);
    }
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

void draw_unseen(Device* dev, bool on) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->unseen(on);
}

uint32_t stale_back_buffer_reads(Device* dev) {
    return dev && !dev->is_null() ? static_cast<GlDevice*>(dev)->stale_reads() : 0;
}

bool links_vertex_twin(Device* dev, const std::string& definitions) {
    return dev && !dev->is_null() && static_cast<GlDevice*>(dev)->links_twin(definitions);
}

uint32_t driver_draw_calls(Device* dev) {
    return dev && !dev->is_null() ? static_cast<GlDevice*>(dev)->draw_calls() : 0;
}

void watch_presents(Device* dev, void (*shown)(void*), void* context) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->watch(shown, context);
}

void gather_draws(Device* dev, bool on) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->gather(on);
}

void set_client_area(Device* dev, const Rect& area) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->set_client(area);
}

void set_present_overlay(Device* dev, PresentOverlay overlay, void* context) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->set_overlay(overlay, context);
}

void hold_repeated_frames(Device* dev, bool on) {
    if (dev && !dev->is_null()) static_cast<GlDevice*>(dev)->repeat(on);
}

uint32_t frames_held_back(Device* dev) {
    return dev && !dev->is_null() ? static_cast<GlDevice*>(dev)->frames_held_back() : 0;
}

SpareTextures spare_textures(Device* dev) {
    return dev && !dev->is_null() ? static_cast<GlDevice*>(dev)->spares() : SpareTextures{};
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
