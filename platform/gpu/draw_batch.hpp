// Draws gathered for one upload and one indexed draw. The engine draws most sprites as separate four-vertex fans
// with unchanged states; handing each to the driver on its own costs a buffer allocation and a draw call apiece.
// Consecutive draws of one primitive class and vertex stride are kept here, in the order given, with each fan and
// strip unrolled into triangles whose corners keep the order the driver would have given them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu/gpu_types.hpp"

namespace plat::gpu {

class DrawBatch {
public:
    enum class Kind : uint8_t { none, points, lines, triangles };
    // The class a primitive type joins; line strips stay on their own (none).
    static Kind kind_of(PrimitiveType type);
    // Draws larger than this go straight to the driver: copying them gains nothing.
    static constexpr uint32_t kDrawLimit = 4096;
    // At most this many vertices are gathered, so that 16-bit indices reach every one.
    static constexpr uint32_t kBatchLimit = 65536;

    // Whether a draw can join what is gathered (always, when nothing is).
    bool accepts(PrimitiveType type, uint32_t vertices, uint32_t stride) const;
    void add(PrimitiveType type, const uint8_t* vertices, uint32_t count, uint32_t stride);
    void clear();

    bool empty() const { return draws_ == 0; }
    Kind kind() const { return kind_; }
    uint32_t stride() const { return stride_; }
    uint32_t draws() const { return draws_; }
    uint32_t vertex_count() const { return vertex_count_; }
    // The vertex bytes followed by the 16-bit indices, ready for one upload; indices start at index_offset().
    const std::vector<uint8_t>& staged();
    size_t index_offset() const { return (vertices_.size() + 3) & ~size_t{3}; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    Kind kind_ = Kind::none;
    uint32_t stride_ = 0;
    uint32_t draws_ = 0;
    uint32_t vertex_count_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<uint8_t> staged_;
};

} // namespace plat::gpu
