// What GPU textures hold, kept aside as a 64-bit digest per strip of rows, to tell later whether the textures still
// hold it: a copy of the pixels themselves would cost the process as much memory again as the textures.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <vector>

namespace plat::gpu {

class KeptPixels {
public:
    // Keeps the texture's digests (a colour texture of that size); replaces what was kept of it before.
    void keep(GLuint texture, uint32_t width, uint32_t height);
    // Whether the texture holds what keep() took of it (false when nothing was kept).
    bool same(GLuint texture, uint32_t width, uint32_t height);
    void clear() { kept_.clear(); }
    // Leaves GL_READ_FRAMEBUFFER unbound; release() needs the context current.
    void release();

private:
    // The digests of the texture's strips; empty when it cannot be read as a colour target.
    std::vector<uint64_t> digests(GLuint texture, uint32_t width, uint32_t height);

    GLuint fbo_ = 0;
    std::map<GLuint, std::vector<uint64_t>> kept_;
    // A strip of rows as read: kept from one reading to the next, as fresh pages cost more than the reading.
    std::vector<uint8_t> rows_;
};

} // namespace plat::gpu
