/*
 * Merges consecutive draws of one primitive class and stride into a single vertex array with
 * 16-bit indices, so that they can go out as one indexed draw. Because add checks nothing itself,
 * accepts has to be asked first, with the same type, count and stride. The first draw after clear
 * fixes the class and stride that later ones must match. Once gathering ends, staged joins
 * vertices and indices into one block for upload.
 */
#include "platform/gpu/draw_batch.hpp"

#include <cstring>

namespace plat::gpu {

DrawBatch::Kind DrawBatch::kind_of(PrimitiveType type) {
    switch (type) {
    case PT_POINTLIST:
        return Kind::points;
    case PT_LINELIST:
        return Kind::lines;
    case PT_TRIANGLELIST:
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return Kind::triangles;
    default:
        return Kind::none;
    }
}

// Neither count can make the sum wrap, as both are bounded by then. With 65532 vertices held, a
// draw of four still fits and one of five does not.
bool DrawBatch::accepts(PrimitiveType type, uint32_t vertices, uint32_t stride) const {
    Kind k = kind_of(type);
    if (k == Kind::none || vertices > kDrawLimit) return false;
    if (empty()) return true;
    return k == kind_ && stride == stride_ && vertex_count_ + vertices <= kBatchLimit;
}

void DrawBatch::add(PrimitiveType type, const uint8_t* vertices, uint32_t count, uint32_t stride) {
    if (empty()) {
        kind_ = kind_of(type);
        stride_ = stride;
    }
    // Read before the count grows: a four-vertex fan added after four vertices gets base 4 and the
    // indices 4 5 6, 4 6 7.
    const auto base = static_cast<uint16_t>(vertex_count_);
    size_t at = vertices_.size();
    vertices_.resize(at + static_cast<size_t>(count) * stride);
    std::memcpy(vertices_.data() + at, vertices, static_cast<size_t>(count) * stride);
    auto index = [base](uint32_t i) { return static_cast<uint16_t>(base + i); };
    switch (type) {
    case PT_TRIANGLEFAN:
        for (uint32_t i = 0; i + 2 < count; i++)
            indices_.insert(indices_.end(), {index(0), index(i + 1), index(i + 2)});
        break;
    case PT_TRIANGLESTRIP:
        // Every second triangle of a strip turns its first two corners around, so that all keep one winding.
        for (uint32_t i = 0; i + 2 < count; i++) {
            if (i & 1)
                indices_.insert(indices_.end(), {index(i + 1), index(i), index(i + 2)});
            else
                indices_.insert(indices_.end(), {index(i), index(i + 1), index(i + 2)});
        }
        break;
    default:
        for (uint32_t i = 0; i < count; i++) indices_.push_back(index(i));
        break;
    }
    vertex_count_ += count;
    draws_++;
}

void DrawBatch::clear() {
    kind_ = Kind::none;
    stride_ = draws_ = vertex_count_ = 0;
    vertices_.clear();
    indices_.clear();
}

const std::vector<uint8_t>& DrawBatch::staged() {
    size_t index_bytes = indices_.size() * sizeof(uint16_t);
    // Up to three bytes of padding may lie between the two parts: 18 vertex bytes put the indices
    // at offset 20.
    staged_.resize(index_offset() + index_bytes);
    std::memcpy(staged_.data(), vertices_.data(), vertices_.size());
    std::memcpy(staged_.data() + index_offset(), indices_.data(), index_bytes);
    return staged_;
}

} // namespace plat::gpu
