// PCM samples of WAV data, 8-bit unsigned or 16-bit signed.
#include <vector>

#include "platform/audio/decoder.hpp"
#include "platform/bytes.hpp"

namespace plat::audio {

namespace {

class PcmDecoder final : public Decoder {
public:
    // Expects a format that passed pcm_format_usable, which rules out a block_align of 0 in the
    // division below.
    PcmDecoder(const WavFormat& f, const uint8_t* samples, uint32_t bytes, bool owned) : bits_(f.bits) {
        channels_ = f.channels;
        rate_ = f.rate;
        if (owned) {
            copy_.assign(samples, samples + bytes);
            // data_ must point into copy_ from here on, as the caller's bytes may be gone after
            // construction.
            samples = copy_.data();
        }
        data_ = samples;
        // A partial frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames.
        frames_ = bytes / f.block_align;
    }

    int read(int16_t* out, int frames) override {
        int n = 0;
        size_t step = static_cast<size_t>(channels_) * (bits_ / 8);
        while (n < frames && pos_ < frames_) {
            const uint8_t* s = data_ + pos_ * step;
            // 8-bit samples are unsigned around 128 and are scaled to 16 bits: 0 becomes -32,768,
            // 128 becomes 0 and 255 becomes 32,512.
            for (int c = 0; c < channels_; c++) {
                *out++ = bits_ == 8 ? static_cast<int16_t>((s[c] - 128) << 8) : static_cast<int16_t>(rd_u16(s, 2 * c));
            }
            pos_++;
            n++;
        }
        return n;
    }

    bool seek(uint64_t frame) override {
        // A position past the end is held at the end, where the next read returns 0.
        pos_ = frame < frames_ ? frame : frames_;
        return true;
    }

private:
    int bits_;
    std::vector<uint8_t> copy_;
    const uint8_t* data_ = nullptr;
    uint64_t frames_ = 0;
    uint64_t pos_ = 0;
};

} // namespace

std::unique_ptr<Decoder> make_pcm_decoder(const WavFormat& format, const uint8_t* samples, uint32_t bytes, bool owned) {
    if (!pcm_format_usable(format)) return nullptr;
    return std::make_unique<PcmDecoder>(format, samples, bytes, owned);
}

} // namespace plat::audio
