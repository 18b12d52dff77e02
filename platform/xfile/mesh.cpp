// The mesh kit: formats, clones, normals, bounds.
#include "platform/xfile/mesh.hpp"

#include <cmath>
#include <cstring>

#include "platform/gpu/xmath.hpp"

namespace plat::xfile {

// Builds and processes triangle meshes whose vertices are one interleaved byte array, with the
// fields present chosen by format bits. The layout worked out here gives each field's byte offset,
// or -1 when absent, and every later step finds its data through it. Create fixes the format and
// sizes the arrays, and CloneFVF goes through it to convert a mesh to another format.
// ComputeNormals rewrites the normals in place, while the two bounds functions work on any strided
// positions and need no mesh.
VertexLayout vertex_layout(uint32_t fvf) {
    VertexLayout l{12, -1, -1, -1, -1, -1};
    // Fields are packed in the order of these tests, so reordering them moves the offsets in every
    // mesh. Position, normal and uv give normal 12, uv 24, stride 32; with all fields the stride
    // is 52.
    if (fvf & Fvf::kBlend) l.weights = static_cast<int32_t>(l.stride), l.indices = l.weights + 12, l.stride += 16;
    if (fvf & Fvf::kNormal) l.normal = static_cast<int32_t>(l.stride), l.stride += 12;
    if (fvf & Fvf::kDiffuse) l.diffuse = static_cast<int32_t>(l.stride), l.stride += 4;
    if (fvf & Fvf::kTex1) l.uv = static_cast<int32_t>(l.stride), l.stride += 8;
    return l;
}

std::unique_ptr<Mesh> Mesh::Create(uint32_t fvf, uint32_t vertices, uint32_t faces) {
    // A format without a position, or with a bit outside the known set, yields null.
    if (!(fvf & Fvf::kPosition) || (fvf & ~Fvf::kAll)) return nullptr;
    const VertexLayout l = vertex_layout(fvf);
    // Summed in 64 bits so that large counts can't wrap and slip under the limit. Three 4-byte
    // indices take 12 of the 16 bytes a face.
    const uint64_t bytes = static_cast<uint64_t>(vertices) * l.stride + static_cast<uint64_t>(faces) * 16;
    if (bytes > kMaxMeshBytes) return nullptr;
    std::unique_ptr<Mesh> m(new Mesh());
    m->fvf_ = fvf;
    m->layout_ = l;
    m->vertexCount_ = vertices;
    m->faceCount_ = faces;
    m->vertices_.assign(static_cast<size_t>(vertices) * l.stride, 0);
    m->indices_.assign(static_cast<size_t>(faces) * 3, 0);
    m->attributes_.assign(faces, 0);
    return m;
}

bool Mesh::Indices16(std::vector<uint16_t>* out) const {
    // On false the caller's vector is left as it was.
    if (Wide()) return false;
    out->assign(indices_.begin(), indices_.end()); // every index is below 65,536 here
    return true;
}

// A mesh without faces passes; one with faces but no vertices fails, since even index 0 is out of
// range.
bool Mesh::IndicesValid() const {
    for (uint32_t i : indices_)
        if (i >= vertexCount_) return false;
    return true;
}

gpu::Result Mesh::GetAttributeTable(AttributeRange* table, uint32_t* count) const {
    if (!count) return gpu::ERR_INVALIDCALL;
    // The incoming count is not read as a capacity: the caller's table must have room for every
    // range. A null table asks for the count alone.
    if (table) std::memcpy(table, table_.data(), table_.size() * sizeof(AttributeRange));
    *count = static_cast<uint32_t>(table_.size());
    return gpu::OK;
}

gpu::Result Mesh::CloneFVF(uint32_t fvf, std::unique_ptr<Mesh>* out) const {
    std::unique_ptr<Mesh> m = Create(fvf, vertexCount_, faceCount_);
    // Every refusal by Create is reported this way, a bad format included, and the output stays
    // untouched.
    if (!m) return gpu::E_OUTOFMEMORY;
    const VertexLayout& to = m->layout_;
    const VertexLayout& from = layout_;
    for (uint32_t v = 0; v < vertexCount_; v++) {
        const uint8_t* s = vertices_.data() + static_cast<size_t>(v) * from.stride;
        uint8_t* d = m->vertices_.data() + static_cast<size_t>(v) * to.stride;
        std::memcpy(d, s, 12);
        // A field the source lacks keeps the zeros Create filled in.
        auto field = [&](int32_t dst, int32_t src, size_t n) {
            if (dst >= 0 && src >= 0) std::memcpy(d + dst, s + src, n);
        };
        field(to.weights, from.weights, 12);
        field(to.indices, from.indices, 4);
        field(to.normal, from.normal, 12);
        field(to.uv, from.uv, 8);
        // Missing diffuse becomes opaque white instead of zero, which would be transparent black.
        if (to.diffuse >= 0) {
            const uint32_t white = 0xFFFFFFFFu;
            std::memcpy(d + to.diffuse, from.diffuse >= 0 ? s + from.diffuse : reinterpret_cast<const uint8_t*>(&white),
                        4);
        }
    }
    // Vertex and face order are unchanged, so indices, attributes and ranges carry over as they
    // are.
    m->indices_ = indices_;
    m->attributes_ = attributes_;
    m->table_ = table_;
    *out = std::move(m);
    return gpu::OK;
}

gpu::Result Mesh::ComputeNormals() {
    if (layout_.normal < 0) return gpu::ERR_INVALIDCALL;
    const uint32_t stride = layout_.stride;
    auto pos = [&](uint32_t v) { return reinterpret_cast<const float*>(vertices_.data() + size_t(v) * stride); };
    auto nrm = [&](uint32_t v) {
        return reinterpret_cast<float*>(vertices_.data() + size_t(v) * stride + layout_.normal);
    };
    // The normals serve as accumulators below, so old values must go first.
    for (uint32_t v = 0; v < vertexCount_; v++) std::memset(nrm(v), 0, 12);
    for (uint32_t f = 0; f < faceCount_; f++) {
        const uint32_t* c = &indices_[size_t(f) * 3];
        // Indices aren't checked when stored, so a face pointing past the vertices is skipped
        // whole.
        if (c[0] >= vertexCount_ || c[1] >= vertexCount_ || c[2] >= vertexCount_) continue;
        float e1[3], e2[3], n[3];
        for (int i = 0; i < 3; i++) e1[i] = pos(c[1])[i] - pos(c[0])[i], e2[i] = pos(c[2])[i] - pos(c[0])[i];
        gpu::vec3_cross(n, e1, e2);
        // Unit length removes the face's area from the weighting, leaving only the corner angle. A
        // square corner split into two 45-degree triangles thus counts the same as one 90-degree
        // corner.
        gpu::vec3_normalize(n, n);
        for (int k = 0; k < 3; k++) {
            const float* p = pos(c[k]);
            const float* a = pos(c[(k + 1) % 3]);
            const float* b = pos(c[(k + 2) % 3]);
            float u[3], w[3];
            for (int i = 0; i < 3; i++) u[i] = a[i] - p[i], w[i] = b[i] - p[i];
            const float lu = std::sqrt(gpu::vec3_dot(u, u)), lw = std::sqrt(gpu::vec3_dot(w, w));
            // Two corners at the same position leave no angle to measure and would divide by zero.
            if (lu == 0.0f || lw == 0.0f) continue;
            float cosine = gpu::vec3_dot(u, w) / (lu * lw);
            // Rounding can push the cosine just past 1, where acos gives NaN and would spoil the
            // vertex's whole sum.
            cosine = cosine > 1.0f ? 1.0f : cosine < -1.0f ? -1.0f : cosine;
            const float angle = std::acos(cosine);
            float* out = nrm(c[k]);
            for (int i = 0; i < 3; i++) out[i] += n[i] * angle;
        }
    }
    for (uint32_t v = 0; v < vertexCount_; v++) gpu::vec3_normalize(nrm(v), nrm(v));
    return gpu::OK;
}

void compute_bounding_box(const void* positions, uint32_t count, uint32_t stride, float* minimum, float* maximum) {
    // These zeros are the answer for an empty set only.
    for (int i = 0; i < 3; i++) minimum[i] = maximum[i] = 0.0f;
    for (uint32_t v = 0; v < count; v++) {
        float p[3];
        std::memcpy(p, static_cast<const uint8_t*>(positions) + size_t(v) * stride, 12);
        for (int i = 0; i < 3; i++) {
            // The first vertex replaces the zeros, so a lone point at 5 gives 5 to 5, not 0 to 5.
            if (v == 0 || p[i] < minimum[i]) minimum[i] = p[i];
            if (v == 0 || p[i] > maximum[i]) maximum[i] = p[i];
        }
    }
}

// The centre is the mean of the points, so the sphere holds them all but need not be the smallest:
// x values 0, 0 and 3 give centre 1 and radius 2, where 1.5 would do.
void compute_bounding_sphere(const void* positions, uint32_t count, uint32_t stride, float* centre, float* radius) {
    double sum[3] = {0, 0, 0};
    for (uint32_t v = 0; v < count; v++) {
        float p[3];
        std::memcpy(p, static_cast<const uint8_t*>(positions) + size_t(v) * stride, 12);
        for (int i = 0; i < 3; i++) sum[i] += p[i];
    }
    for (int i = 0; i < 3; i++) centre[i] = count ? static_cast<float>(sum[i] / count) : 0.0f;
    float far = 0.0f;
    for (uint32_t v = 0; v < count; v++) {
        float p[3];
        std::memcpy(p, static_cast<const uint8_t*>(positions) + size_t(v) * stride, 12);
        float d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        // Squared distances are compared, so one square root at the end is enough.
        far = std::fmax(far, gpu::vec3_dot(d, d));
    }
    *radius = std::sqrt(far);
}

} // namespace plat::xfile
