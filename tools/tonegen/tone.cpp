/*
 * Turns a tone description into 16-bit samples and packs them, in memory, as a WAV image or an Ogg
 * Vorbis stream. Both formats start from tone_samples, so they carry the same waveform up to the
 * point of encoding. The WAV route puts a fixed header before the samples; the Ogg route feeds
 * them in blocks through the libvorbis analysis chain and collects the finished pages. No state is
 * kept between calls.
 */
#include "tone.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Shifting the value out byte by byte gives little-endian order on a host of either byte order;
// bits above the low 16 are dropped.
void put_u16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void put_u32(std::vector<uint8_t>& v, uint32_t x) {
    put_u16(v, x & 0xFFFF);
    put_u16(v, x >> 16);
}
void put_id(std::vector<uint8_t>& v, const char* id) {
    for (int i = 0; i < 4; i++) v.push_back(static_cast<uint8_t>(id[i]));
}

void append_page(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<int16_t> tone_samples(const ToneSpec& s) {
    // Multiplying before dividing keeps the precision: 44100 Hz for 250 ms gives 11025 frames, and
    // a part of a frame is dropped.
    size_t frames = static_cast<size_t>(s.rate) * s.milliseconds / 1000;
    // At 44100 Hz the fade is 220 frames, but at most a quarter of the tone. The floor of 1 keeps
    // the divisions below from dividing by zero when there are fewer than 4 frames.
    size_t ramp = std::max<size_t>(1, std::min<size_t>(frames / 4, s.rate / 200)); // 5 ms
    std::vector<int16_t> out(frames * s.channels);
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < frames; i++) {
        // The smallest of the three wins, so the first and the last frame are exactly silent and
        // the tone starts and stops without a click.
        double env = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(frames - 1 - i) / ramp});
        double v = std::sin(2.0 * pi * s.frequency * static_cast<double>(i) / s.rate) * s.amplitude * env;
        auto q = static_cast<int16_t>(std::lround(v * 32767.0));
        for (int c = 0; c < s.channels; c++) out[i * s.channels + c] = q;
    }
    return out;
}

std::vector<uint8_t> wav_image(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
    std::vector<uint8_t> v;
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    put_id(v, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8
    // for the "data" header make 36, plus the samples.
    put_u32(v, 36 + bytes);
    put_id(v, "WAVE");
    put_id(v, "fmt ");
    put_u32(v, 16);
    put_u16(v, 1);
    put_u16(v, channels);
    put_u32(v, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    put_u32(v, rate * channels * 2);
    put_u16(v, channels * 2);
    put_u16(v, 16);
    put_id(v, "data");
    put_u32(v, bytes);
    for (int16_t s : samples) put_u16(v, static_cast<uint16_t>(s));
    return v;
}

std::vector<uint8_t> tone_wav(const ToneSpec& s) {
    return wav_image(tone_samples(s), s.rate, s.channels);
}

std::vector<uint8_t> tone_ogg(const ToneSpec& s) {
    std::vector<int16_t> pcm = tone_samples(s);
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, s.channels, static_cast<long>(s.rate), 0.3f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5158); // a fixed serial number keeps the output the same on every run
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushing ends the page after the three header packets, so the audio begins on a page of its
    // own, as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append_page(out, page);

    size_t frames = pcm.size() / s.channels;
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, frames - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended; it then marks its
            // last packet, and the page carrying that mark ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; i++) {
                // The encoder takes one float array per channel in the range -1 to 1, so the
                // interleaved samples are split here.
                for (int c = 0; c < s.channels; c++) buf[c][i] = pcm[(at + i) * s.channels + c] / 32768.0f;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append_page(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The block and the analysis state go before vi, which they still refer to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
