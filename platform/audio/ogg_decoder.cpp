// Ogg Vorbis through libvorbisfile, from memory or from a region of a file.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/audio/decoder.hpp"
#include "platform/fs.hpp"

namespace plat::audio {

namespace {

// A readable, seekable byte range for the library's callbacks.
class ByteRange {
public:
    virtual ~ByteRange() = default;
    // cb_read cuts n to what is left of the range, so implementations do no bounds check of their
    // own. A result below n means the read fell short.
    virtual size_t read_at(uint64_t pos, void* out, size_t n) = 0;
    uint64_t size = 0;
    // Moved only by the callbacks, which keep it between 0 and size; the subtraction in cb_read
    // depends on that.
    uint64_t pos = 0;
};

class MemoryRange final : public ByteRange {
public:
    MemoryRange(const uint8_t* p, size_t n) : p_(p) { size = n; }
    size_t read_at(uint64_t at, void* out, size_t n) override {
        std::memcpy(out, p_ + at, n);
        return n;
    }

private:
    const uint8_t* p_;
};

// Presents a region of a file as if it were a whole file: the library's positions start at 0 and
// base_ is added only at the read.
class FileRange final : public ByteRange {
public:
    bool open(const char* path, uint64_t offset, uint64_t n) {
        if (!file_.open_read(path)) return false;
        uint64_t total = file_.size();
        // Written as a subtraction so that a huge offset plus size cannot wrap round. With a total
        // of 1,000, offset 900 and size 200, 200 exceeds the 100 left and the region is refused.
        if (offset > total || n > total - offset) return false;
        base_ = offset;
        size = n;
        return true;
    }
    size_t read_at(uint64_t at, void* out, size_t n) override {
        // Seeks before every read, so the position in the file need not be kept in step with pos;
        // a failed seek or read counts as 0 bytes.
        if (!file_.seek(base_ + at)) return 0;
        int64_t got = file_.read(out, n);
        return got > 0 ? static_cast<size_t>(got) : 0;
    }

private:
    File file_;
    uint64_t base_ = 0;
};

// Follows fread: the result is the number of whole items, and 0 at the end of the range.
size_t cb_read(void* out, size_t size, size_t count, void* user) {
    auto* r = static_cast<ByteRange*>(user);
    if (size == 0 || count == 0) return 0;
    uint64_t want = static_cast<uint64_t>(size) * count;
    uint64_t left = r->size - r->pos;
    size_t n = static_cast<size_t>(std::min(want, left));
    n = r->read_at(r->pos, out, n);
    r->pos += n;
    return n / size;
}

// Follows fseek within the range. Landing exactly on size is allowed, since the library seeks to
// the end to learn the length; a refused seek leaves pos unchanged.
int cb_seek(void* user, ogg_int64_t offset, int whence) {
    auto* r = static_cast<ByteRange*>(user);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(r->pos)
                                        : static_cast<int64_t>(r->size);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // Only a positive offset needs the overflow test, because base is never negative.
    if ((offset > 0 && base > INT64_MAX - offset)) return -1;
    int64_t to = base + offset;
    if (to < 0 || static_cast<uint64_t>(to) > r->size) return -1;
    r->pos = static_cast<uint64_t>(to);
    return 0;
}

long cb_tell(void* user) {
    return static_cast<long>(static_cast<ByteRange*>(user)->pos);
}

class OggDecoder final : public Decoder {
public:
    explicit OggDecoder(std::unique_ptr<ByteRange> range) : range_(std::move(range)) {}
    ~OggDecoder() override {
        // Runs before the members are destroyed, so the range is still alive while the library
        // shuts the stream down. A stream that failed to open must not be cleared here.
        if (open_) ov_clear(&vf_);
    }

    bool open(std::string* error) {
        // The close callback is null because range_ owns the bytes and frees them itself.
        ov_callbacks cb = {cb_read, cb_seek, nullptr, cb_tell};
        if (ov_open_callbacks(range_.get(), &vf_, nullptr, 0, cb) != 0) {
            *error = "Ogg Vorbis data could not be opened";
            return false;
        }
        // Set before the format check, so that a stream refused below is still cleared by the
        // destructor.
        open_ = true;
        vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
            *error = "unsupported Ogg Vorbis format";
            return false;
        }
        channels_ = info->channels;
        rate_ = static_cast<uint32_t>(info->rate);
        return true;
    }

    int read(int16_t* out, int frames) override {
        int done = 0;
        int holes = 0;
        // ov_read usually returns less than was asked for, so it is called until the request is
        // filled or the stream ends.
        while (done < frames) {
            int section = 0;
            int bytes = (frames - done) * channels_ * 2;
            // The trailing arguments ask for little-endian, 16-bit, signed samples. For 512 stereo
            // frames the first request is 2,048 bytes.
            long got = ov_read(&vf_, reinterpret_cast<char*>(out + done * channels_), bytes, 0, 2, 1, &section);
            // The count starts anew with each read call; seven gaps are skipped and the eighth
            // ends the call.
            if (got == OV_HOLE && ++holes < 8) continue; // a gap in the pages: go on behind it
            if (got <= 0) break;
            vorbis_info* info = ov_info(&vf_, section);
            // The frames just decoded are left out of done, so the caller does not see them.
            if (!info || info->channels != channels_) break; // a chained stream in another layout: the end
            done += static_cast<int>(got / (channels_ * 2));
        }
        return done;
    }

    bool seek(uint64_t frame) override {
        // The start needs no search by sample position, so a plain seek to byte 0 is enough.
        if (frame == 0) return ov_raw_seek(&vf_, 0) == 0;
        return ov_pcm_seek(&vf_, static_cast<ogg_int64_t>(frame)) == 0;
    }

private:
    std::unique_ptr<ByteRange> range_;
    OggVorbis_File vf_{};
    bool open_ = false;
};

// If opening fails, the decoder and the range it took over are destroyed here, and only the error
// text reaches the caller.
std::unique_ptr<Decoder> finish(std::unique_ptr<ByteRange> range, std::string* error) {
    auto d = std::make_unique<OggDecoder>(std::move(range));
    if (!d->open(error)) return nullptr;
    return d;
}

} // namespace

std::unique_ptr<Decoder> make_ogg_memory_decoder(const uint8_t* data, size_t size, std::string* error) {
    return finish(std::make_unique<MemoryRange>(data, size), error);
}

std::unique_ptr<Decoder> make_ogg_file_decoder(const char* path, uint64_t offset, uint64_t size, std::string* error) {
    auto r = std::make_unique<FileRange>();
    if (!r->open(path, offset, size)) {
        *error = "the sound file could not be opened";
        return nullptr;
    }
    return finish(std::move(r), error);
}

} // namespace plat::audio
