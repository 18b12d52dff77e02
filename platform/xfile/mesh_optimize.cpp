// Adjacency and the in-place reorder of the mesh kit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "platform/xfile/mesh.hpp"

namespace plat::xfile {

namespace {

// One point id per vertex: vertices on the same spot (within epsilon, on a grid of that size) share it.
std::vector<uint32_t> point_ids(const Mesh& m, float epsilon) {
    // Holds one integer per axis, either a grid cell or the raw bits of the float, so that
    // equality and hashing are exact.
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<int64_t>()(k.x) ^ (std::hash<int64_t>()(k.y) * 31) ^ (std::hash<int64_t>()(k.z) * 131);
        }
    };
    // Ids are given out in order of first appearance: emplace adds a new key with the current size
    // as its id, and for a known key it returns the entry already there.
    std::unordered_map<Key, uint32_t, Hash> seen;
    std::vector<uint32_t> ids(m.GetNumVertices());
    const uint32_t stride = m.GetNumBytesPerVertex();
    for (uint32_t v = 0; v < m.GetNumVertices(); v++) {
        float p[3];
        std::memcpy(p, m.Vertices() + size_t(v) * stride, 12);
        Key k{};
        int64_t* out[3] = {&k.x, &k.y, &k.z};
        for (int i = 0; i < 3; i++) {
            // Rounds to the nearest multiple of epsilon: with epsilon 0.5, both 1.0 and 1.2 fall
            // in cell 2. The range test keeps the cast to 64 bits defined; infinities, NaN and
            // huge values go by their bits instead.
            if (epsilon > 0.0f && std::isfinite(p[i] / epsilon) && std::fabs(p[i] / epsilon) < 1e15f) {
                *out[i] = static_cast<int64_t>(std::floor(p[i] / epsilon + 0.5f));
            } else {
                uint32_t bits;
                const float z = p[i] == 0.0f ? 0.0f : p[i]; // -0 and 0 are one spot
                std::memcpy(&bits, &z, 4);
                *out[i] = bits;
            }
        }
        ids[v] = seen.emplace(k, static_cast<uint32_t>(seen.size())).first->second;
    }
    return ids;
}

} // namespace

gpu::Result Mesh::GenerateAdjacency(float epsilon, std::vector<uint32_t>* adjacency) const {
    if (!adjacency || !IndicesValid()) return gpu::ERR_INVALIDCALL;
    const std::vector<uint32_t> ids = point_ids(*this, epsilon);
    adjacency->assign(size_t(faceCount_) * 3, kNoFace);
    // Each edge by its two points (smaller first), the faces that have it.
    std::unordered_map<uint64_t, std::vector<uint32_t>> edges;
    // Edge e runs from corner e to the next one, wrapping at 3. Two neighbours usually walk their
    // shared edge in opposite directions, so the points are ordered to give both the same key.
    auto edge_key = [&](uint32_t f, int e) {
        uint64_t a = ids[indices_[size_t(f) * 3 + e]], b = ids[indices_[size_t(f) * 3 + (e + 1) % 3]];
        if (a > b) std::swap(a, b);
        return (a << 32) | b;
    };
    // All edges must be listed before any neighbour is looked up, since a face's neighbour may
    // come later in the mesh.
    for (uint32_t f = 0; f < faceCount_; f++)
        for (int e = 0; e < 3; e++) edges[edge_key(f, e)].push_back(f);
    for (uint32_t f = 0; f < faceCount_; f++)
        for (int e = 0; e < 3; e++)
            for (uint32_t g : edges[edge_key(f, e)])
                if (g != f) {
                    (*adjacency)[size_t(f) * 3 + e] = g;
                    // Faces were listed in rising order, so the lowest other face wins. If faces
                    // 2, 5 and 9 share an edge, 2 gets 5, while 5 and 9 both get 2.
                    break;
                }
    return gpu::OK;
}

gpu::Result Mesh::OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, std::vector<uint32_t>* adjacencyOut) {
    if (!IndicesValid()) return gpu::ERR_INVALIDCALL;
    // Faces: by attribute id, the order within an id kept.
    std::vector<uint32_t> order(faceCount_);
    std::iota(order.begin(), order.end(), 0u);
    if (flags & Optimize::kAttributeSort)
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
    // order maps new places to old faces, and newFace is its inverse. Attributes 1, 2, 0 give
    // order 2, 0, 1 and newFace 1, 2, 0.
    std::vector<uint32_t> newFace(faceCount_);
    for (uint32_t f = 0; f < faceCount_; f++) newFace[order[f]] = f;
    std::vector<uint32_t> indices(indices_.size()), attributes(faceCount_);
    for (uint32_t f = 0; f < faceCount_; f++) {
        std::memcpy(&indices[size_t(f) * 3], &indices_[size_t(order[f]) * 3], 12);
        attributes[f] = attributes_[order[f]];
    }
    if (adjacencyOut) {
        // Built apart from the output, so the caller may pass the same array in and out. Without
        // an input, every entry is kNoFace.
        std::vector<uint32_t> adj(size_t(faceCount_) * 3, kNoFace);
        if (adjacencyIn)
            for (uint32_t f = 0; f < faceCount_; f++)
                for (int e = 0; e < 3; e++) {
                    // A face's corners keep their order, so edge e stays edge e; only the face's
                    // place and the neighbour's number change.
                    const uint32_t g = adjacencyIn[size_t(order[f]) * 3 + e];
                    adj[size_t(f) * 3 + e] = g < faceCount_ ? newFace[g] : kNoFace;
                }
        *adjacencyOut = std::move(adj);
    }
    indices_ = std::move(indices);
    attributes_ = std::move(attributes);
    // Vertices in the order of first use, so that each attribute's vertices lie together.
    if (flags & (Optimize::kVertexCache | Optimize::kAttributeSort)) {
        // Indices 5, 2, 5, 7 become 0, 1, 0, 2. With kVertexCache alone the faces stay in their
        // order and only the vertices move.
        std::vector<uint32_t> newVertex(vertexCount_, kNoFace);
        uint32_t next = 0;
        for (uint32_t& i : indices_) {
            if (newVertex[i] == kNoFace) newVertex[i] = next++;
            i = newVertex[i];
        }
        // Unused vertices go to the end, which makes newVertex a full permutation: every record is
        // moved to a place of its own and the vertex count stays the same.
        for (uint32_t& n : newVertex)
            if (n == kNoFace) n = next++;
        std::vector<uint8_t> vertices(vertices_.size());
        const uint32_t stride = layout_.stride;
        for (uint32_t v = 0; v < vertexCount_; v++)
            std::memcpy(&vertices[size_t(newVertex[v]) * stride], &vertices_[size_t(v) * stride], stride);
        vertices_ = std::move(vertices);
    }
    // One range a run of equal ids, with the span of the vertices its faces use.
    table_.clear();
    // Runs are found by comparing neighbours, so an id whose faces are not together gets several
    // ranges. A vertex shared by two ids stretches the span of both.
    for (uint32_t f = 0; f < faceCount_; f++) {
        if (table_.empty() || table_.back().attribId != attributes_[f])
            table_.push_back({attributes_[f], f, 0, 0xFFFFFFFFu, 0});
        AttributeRange& r = table_.back();
        r.faceCount++;
        for (int k = 0; k < 3; k++) {
            const uint32_t v = indices_[size_t(f) * 3 + k];
            // The old end is worked out before vertexStart moves. A span of 4 to 6 that meets
            // vertex 2 keeps end 7 and becomes start 2, count 5.
            const uint32_t end = r.vertexStart == 0xFFFFFFFFu ? v + 1 : std::max(r.vertexStart + r.vertexCount, v + 1);
            r.vertexStart = std::min(r.vertexStart, v);
            r.vertexCount = end - r.vertexStart;
        }
    }
    return gpu::OK;
}

} // namespace plat::xfile
