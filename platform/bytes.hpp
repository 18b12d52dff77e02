// Little-endian reads and writes at byte offsets of file records and byte images.
#pragma once
#include <cstdint>
#include <cstring>

namespace plat {

// None of these helpers checks a length: the caller must know that the offset and the full width
// of the value lie inside the image.
inline uint8_t rd_u8(const void* base, size_t off) {
    return static_cast<const uint8_t*>(base)[off];
}
// Built from single bytes, so the offset need not be aligned and the host's byte order does not
// matter: the bytes 34 12 read as 0x1234.
inline uint16_t rd_u16(const void* base, size_t off) {
    const uint8_t* p = static_cast<const uint8_t*>(base) + off;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t rd_u32(const void* base, size_t off) {
    const uint8_t* p = static_cast<const uint8_t*>(base) + off;
    // Each byte is widened to unsigned before its shift; otherwise a top byte of 0x80 or more
    // would be shifted into the sign bit of an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t rd_i32(const void* base, size_t off) {
    // The bit pattern is kept, so FF FF FF FF reads as -1.
    return static_cast<int32_t>(rd_u32(base, off));
}
inline uint64_t rd_u64(const void* base, size_t off) {
    return static_cast<uint64_t>(rd_u32(base, off)) | (static_cast<uint64_t>(rd_u32(base, off + 4)) << 32);
}
inline int64_t rd_i64(const void* base, size_t off) {
    return static_cast<int64_t>(rd_u64(base, off));
}
inline float rd_f32(const void* base, size_t off) {
    uint32_t u = rd_u32(base, off);
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the language does
    // not allow.
    std::memcpy(&f, &u, 4);
    return f;
}

// Big-endian reads, for the formats of other programs that store their numbers that way.
inline uint16_t rd_be16(const void* base, size_t off) {
    const uint8_t* p = static_cast<const uint8_t*>(base) + off;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t rd_be32(const void* base, size_t off) {
    // The high half comes first here: 12 34 56 78 reads as 0x12345678.
    return (static_cast<uint32_t>(rd_be16(base, off)) << 16) | rd_be16(base, off + 2);
}

inline void wr_u8(void* base, size_t off, uint8_t v) {
    static_cast<uint8_t*>(base)[off] = v;
}
inline void wr_u16(void* base, size_t off, uint16_t v) {
    uint8_t* p = static_cast<uint8_t*>(base) + off;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void wr_u32(void* base, size_t off, uint32_t v) {
    uint8_t* p = static_cast<uint8_t*>(base) + off;
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void wr_i32(void* base, size_t off, int32_t v) {
    wr_u32(base, off, static_cast<uint32_t>(v));
}
inline void wr_u64(void* base, size_t off, uint64_t v) {
    // The cast keeps the low 32 bits, which go first, matching rd_u64.
    wr_u32(base, off, static_cast<uint32_t>(v));
    wr_u32(base, off + 4, static_cast<uint32_t>(v >> 32));
}
inline void wr_i64(void* base, size_t off, int64_t v) {
    wr_u64(base, off, static_cast<uint64_t>(v));
}
inline void wr_f32(void* base, size_t off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    wr_u32(base, off, u);
}

} // namespace plat
