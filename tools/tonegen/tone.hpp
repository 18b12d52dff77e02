// Generated tones for the demo data and the sound tests: a sine with short fades at both ends, as 16-bit PCM, as a
// WAV image or as Ogg Vorbis.
#pragma once
#include <cstdint>
#include <vector>

struct ToneSpec {
    double frequency; // Hz
    uint32_t milliseconds;
    uint32_t rate;     // samples per second
    uint16_t channels; // 1 or 2
    double amplitude;  // 0-1 of full scale
};

std::vector<int16_t> tone_samples(const ToneSpec& spec); // interleaved
std::vector<uint8_t> tone_wav(const ToneSpec& spec);
// Empty when the encoder refuses the format.
std::vector<uint8_t> tone_ogg(const ToneSpec& spec);
std::vector<uint8_t> wav_image(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels);
