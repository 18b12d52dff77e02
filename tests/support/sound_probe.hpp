// Measures on rendered 44,100 Hz stereo PCM: loudness and the pitch of a tone, so that tests can tell which sound
// is heard and how loud.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio_test.hpp"

inline std::vector<int16_t> render_frames(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    plat::audio_render(out.data(), frames);
    return out;
}

inline int peak(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// The frequency of the left channel from its rising zero crossings.
inline double pitch(const std::vector<int16_t>& pcm) {
    int crossings = 0;
    for (size_t i = 2; i < pcm.size(); i += 2) {
        if (pcm[i - 2] < 0 && pcm[i] >= 0) crossings++;
    }
    return crossings * 44100.0 / (static_cast<double>(pcm.size()) / 2);
}

// The frames between the first and the last sample louder than `threshold`.
inline std::vector<int16_t> loud_part(const std::vector<int16_t>& pcm, int threshold) {
    size_t first = pcm.size(), last = 0;
    for (size_t i = 0; i < pcm.size(); i++) {
        if (std::abs(static_cast<int>(pcm[i])) > threshold) {
            first = std::min(first, i / 2 * 2);
            last = i / 2 * 2 + 2;
        }
    }
    return first < last ? std::vector<int16_t>(pcm.begin() + first, pcm.begin() + last) : std::vector<int16_t>();
}

// Stereo frames from the first to the last sample louder than `threshold`; 0 when none is.
inline size_t loud_span(const std::vector<int16_t>& pcm, int threshold) {
    size_t first = SIZE_MAX, last = 0;
    for (size_t i = 0; i < pcm.size(); i++) {
        if (std::abs(static_cast<int>(pcm[i])) > threshold) {
            first = std::min(first, i / 2);
            last = i / 2;
        }
    }
    return first == SIZE_MAX ? 0 : last - first + 1;
}
