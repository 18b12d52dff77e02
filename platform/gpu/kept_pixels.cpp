#include "platform/gpu/kept_pixels.hpp"

#include <cstring>

namespace plat::gpu {

namespace {

constexpr uint32_t kStripRows = 64;

// Every step of the chain is a bijection of the running value for a given word, so strips that differ in one word
// always differ in digest; strips that differ in several collide about once in 2^64.
uint64_t digest_of(const uint8_t* p, size_t n) {
    uint64_t h = 0x243F6A8885A308D3ull ^ n;
    auto mix = [&h](uint64_t w) {
        w *= 0x9E3779B97F4A7C15ull;
        w ^= w >> 29;
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    if (i < n) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, n - i);
        mix(w);
    }
    return h;
}

} // namespace

// Read as 8-bit BGRA, which tells apart every value of the device's colour formats (and is how the back buffer and
// the screen copies are stored, so that the reading is a plain copy).
std::vector<uint64_t> KeptPixels::digests(GLuint texture, uint32_t width, uint32_t height) {
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint64_t> out;
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        if (rows_.size() < static_cast<size_t>(width) * 4 * kStripRows) rows_.resize(size_t{width} * 4 * kStripRows);
        for (uint32_t y = 0; y < height; y += kStripRows) {
            const uint32_t n = height - y < kStripRows ? height - y : kStripRows;
            glReadPixels(0, static_cast<GLint>(y), static_cast<GLsizei>(width), static_cast<GLsizei>(n), GL_BGRA,
                         GL_UNSIGNED_BYTE, rows_.data());
            out.push_back(digest_of(rows_.data(), static_cast<size_t>(width) * 4 * n));
        }
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

void KeptPixels::keep(GLuint texture, uint32_t width, uint32_t height) {
    std::vector<uint64_t> d = digests(texture, width, height);
    if (d.empty())
        kept_.erase(texture);
    else
        kept_[texture] = std::move(d);
}

bool KeptPixels::same(GLuint texture, uint32_t width, uint32_t height) {
    auto at = kept_.find(texture);
    return at != kept_.end() && at->second == digests(texture, width, height);
}

void KeptPixels::release() {
    kept_.clear();
    std::vector<uint8_t>().swap(rows_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
}

} // namespace plat::gpu
