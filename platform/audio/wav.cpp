// RIFF/WAVE images: the walk over the chunks up to "data".
#include <cstring>

#include "platform/audio/decoder.hpp"
#include "platform/bytes.hpp"

namespace plat {

namespace audio {

bool pcm_format_usable(const WavFormat& f) {
    if (f.tag != 1) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bits != 8 && f.bits != 16) return false;
    if (f.rate < 1000 || f.rate > 192000) return false;
    return f.block_align == f.channels * f.bits / 8;
}

} // namespace audio

bool wav_parse(const void* data, size_t size, WavFormat* format, const uint8_t** samples, uint32_t* sample_bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    bool have_format = false;
    size_t at = 12;
    while (size - at >= 8) {
        uint32_t n = rd_u32(p, at + 4);
        size_t body = at + 8;
        bool is_data = std::memcmp(p + at, "data", 4) == 0;
        // Samples cut short play as far as they go; any other chunk that runs past the image is damage.
        if (is_data && n > size - body) n = static_cast<uint32_t>(size - body);
        if (n > size - body) return false;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (n < 16) return false;
            format->tag = rd_u16(p, body);
            format->channels = rd_u16(p, body + 2);
            format->rate = rd_u32(p, body + 4);
            format->bytes_per_sec = rd_u32(p, body + 8);
            format->block_align = rd_u16(p, body + 12);
            format->bits = rd_u16(p, body + 14);
            if (!audio::pcm_format_usable(*format)) return false;
            have_format = true;
        } else if (is_data) {
            if (!have_format) return false;
            *samples = p + body;
            *sample_bytes = n - n % format->block_align;
            return true;
        }
        // Chunks are padded to even sizes; the pad byte is not counted in the size.
        size_t next = body + n + (n & 1);
        if (next > size) return false;
        at = next;
    }
    return false;
}

} // namespace plat
