// Sample sources behind the mixer: each yields 16-bit interleaved frames at its own rate, 1 or 2 channels.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio.hpp"

namespace plat::audio {

class Decoder {
public:
    virtual ~Decoder() = default;
    int channels() const { return channels_; }
    uint32_t rate() const { return rate_; }
    // Up to `frames` frames into `out`; 0 at the end of the data or on a damaged stream.
    virtual int read(int16_t* out, int frames) = 0;
    virtual bool seek(uint64_t frame) = 0;

protected:
    int channels_ = 0;
    uint32_t rate_ = 0;
};

// PCM samples in the given format; `owned` keeps a copy, otherwise the caller's bytes must outlive the decoder.
std::unique_ptr<Decoder> make_pcm_decoder(const WavFormat& format, const uint8_t* samples, uint32_t bytes, bool owned);
// Ogg Vorbis from memory the caller keeps valid.
std::unique_ptr<Decoder> make_ogg_memory_decoder(const uint8_t* data, size_t size, std::string* error);
// Ogg Vorbis read from [offset, offset + size) of a file.
std::unique_ptr<Decoder> make_ogg_file_decoder(const char* path, uint64_t offset, uint64_t size, std::string* error);

// True for the sample formats the mixer takes.
bool pcm_format_usable(const WavFormat& format);

} // namespace plat::audio
