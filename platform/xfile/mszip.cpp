// Deflated blocks of the compressed X forms, through zlib.
#include "platform/xfile/mszip.hpp"

#include <zlib.h>

#include "platform/bytes.hpp"

namespace plat::xfile {

namespace {

// Expands and packs a file body as a chain of separately deflated blocks. Each block uses up to 32
// KiB of the plain body just before it as its dictionary, so blocks can only be expanded in order,
// each after the ones before it. Both directions handle the same framing: a leading size word that
// counts the 16-byte header, then two 16-bit sizes and a mark before each block.
constexpr size_t kBlock = 32768;
constexpr size_t kWindow = 32768;

void put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

// One raw deflate stream into exactly `want` bytes after the dictionary.
bool inflate_block(const uint8_t* in, size_t in_size, const uint8_t* dict, size_t dict_size, uint8_t* out,
                   size_t want) {
    // Negative window bits tell zlib to expect raw deflate data, with no zlib header or checksum,
    // and a 32 KiB window.
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) return false;
    bool ok = dict_size == 0 || inflateSetDictionary(&s, dict, static_cast<uInt>(dict_size)) == Z_OK;
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = static_cast<uInt>(in_size);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(want);
    const int r = ok ? inflate(&s, Z_FINISH) : Z_DATA_ERROR;
    // The stream must both end and fill the block exactly; a short block would shift everything
    // after it.
    ok = r == Z_STREAM_END && s.total_out == want;
    inflateEnd(&s);
    return ok;
}

} // namespace

bool mszip_expand(const uint8_t* data, size_t size, std::vector<uint8_t>* body) {
    body->clear();
    if (size < 4) return false;
    const uint32_t whole = rd_u32(data, 0);
    // The stated size includes the header, so anything under 16 would wrap round in the
    // subtraction below.
    if (whole < 16 || whole > kMaxExpanded) return false;
    const size_t want = whole - 16;
    size_t at = 4;
    while (body->size() < want) {
        if (size - at < 6) return false;
        const uint16_t raw = rd_u16(data, at);
        const uint16_t packed = rd_u16(data, at + 2);
        at += 4;
        // A raw size of 0 would add nothing to the body. The packed size includes the two mark
        // bytes, so it must be at least 2 for the subtraction below.
        if (raw == 0 || raw > kBlock || raw > want - body->size() || packed < 2 || packed > size - at) return false;
        if (data[at] != 'C' || data[at + 1] != 'K') return false;
        const size_t start = body->size();
        const size_t dict = start < kWindow ? start : kWindow;
        // The body is grown before any pointer into it is taken, as growing may move it. The third
        // full block starts at 65536 and has bytes 32768 to 65535 as its dictionary.
        body->resize(start + raw);
        if (!inflate_block(data + at + 2, packed - 2u, body->data() + start - dict, dict, body->data() + start, raw))
            return false;
        at += packed;
    }
    return true;
}

bool mszip_pack(const uint8_t* body, size_t size, std::vector<uint8_t>* out) {
    if (size + 16 > kMaxExpanded) return false;
    const uint32_t whole = static_cast<uint32_t>(size + 16);
    for (int i = 0; i < 4; i++) out->push_back(static_cast<uint8_t>(whole >> (8 * i)));
    for (size_t start = 0; start < size; start += kBlock) {
        const size_t raw = size - start < kBlock ? size - start : kBlock;
        z_stream s{};
        if (deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        const size_t dict = start < kWindow ? start : kWindow;
        bool ok = dict == 0 || deflateSetDictionary(&s, body + start - dict, static_cast<uInt>(dict)) == Z_OK;
        // Sized from zlib's upper bound, so that a single call with Z_FINISH can complete the
        // stream.
        std::vector<uint8_t> packed(deflateBound(&s, static_cast<uLong>(raw)) + 16);
        s.next_in = const_cast<Bytef*>(body + start);
        s.avail_in = static_cast<uInt>(raw);
        s.next_out = packed.data();
        s.avail_out = static_cast<uInt>(packed.size());
        // The packed size is written in 16 bits together with the two mark bytes, so a block that
        // would not fit fails the whole call.
        ok = ok && deflate(&s, Z_FINISH) == Z_STREAM_END && s.total_out + 2 <= 0xFFFF;
        const size_t n = s.total_out;
        deflateEnd(&s);
        if (!ok) return false;
        put16(out, static_cast<uint32_t>(raw));
        put16(out, static_cast<uint32_t>(n + 2));
        out->push_back('C');
        out->push_back('K');
        out->insert(out->end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(n));
    }
    return true;
}

} // namespace plat::xfile
