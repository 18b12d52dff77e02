// Turning a mesh of the kit into the engine's buffers: the shared reorder, the copy into the common vertex records,
// bounds, indices and the normals the engine sums onto those of the file.
#include <cmath>
#include <cstring>

#include "gfx/game3d.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/xmath.hpp"
#include "platform/xfile/mesh.hpp"
#include "shell/common/log.hpp"

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

namespace {

// Returns false in every case, so a caller can log and leave in one statement. The text needs one
// %s for the error text.
bool failed(const char* text, gpu::Result r) {
    LogRed(text, Game3D::GetErrorText(r));
    LogBreak();
    return false;
}

// Adds the angle-weighted face normals of the triangle list onto one vertex set (first or second).
void add_face_normals(MeshVertex* v, uint32_t count, const uint16_t* indices, uint32_t indexCount, bool second) {
    auto pos = [&](uint32_t i) { return second ? v[i].position2 : v[i].position; };
    auto nrm = [&](uint32_t i) { return second ? v[i].normal2 : v[i].normal; };
    // A trailing group of fewer than three indices is ignored, and a triangle naming a vertex
    // outside the buffer is skipped below.
    for (uint32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint32_t c[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (c[0] >= count || c[1] >= count || c[2] >= count) continue;
        float a[3], b[3], n[3];
        // Both edges point towards corner 0; the two sign changes cancel, so the cross product
        // equals (p1 - p0) x (p2 - p0).
        for (int i = 0; i < 3; i++) a[i] = pos(c[0])[i] - pos(c[1])[i], b[i] = pos(c[0])[i] - pos(c[2])[i];
        gpu::vec3_cross(n, a, b);
        gpu::vec3_normalize(n, n);
        for (int k = 0; k < 3; k++) {
            // The corner's angle between its two edges.
            const float* p = pos(c[k]);
            const float* q = pos(c[(k + 1) % 3]);
            const float* r = pos(c[(k + 2) % 3]);
            float e1[3], e2[3];
            for (int i = 0; i < 3; i++) e1[i] = q[i] - p[i], e2[i] = r[i] - p[i];
            const float lengths = std::sqrt(gpu::vec3_dot(e1, e1) * gpu::vec3_dot(e2, e2));
            // Two corners at the same place give an edge of no length and no angle; dividing would
            // spread NaN into the normal.
            if (lengths == 0.0f) continue;
            float cosine = gpu::vec3_dot(e1, e2) / lengths;
            // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN.
            cosine = cosine > 1.0f ? 1.0f : cosine < -1.0f ? -1.0f : cosine;
            // The angle as a part of a half turn: a right angle gives 0.5 and 45 degrees 0.25, so
            // the corners of a sound triangle share out 1 in total. This way the way a flat
            // surface is cut into triangles does not tilt its normals.
            const float share = std::acos(cosine) / 3.14159265f;
            for (int i = 0; i < 3; i++) nrm(c[k])[i] += n[i] * share;
        }
    }
    // Runs after all triangles, because normalising earlier would change the weight of the faces
    // already summed.
    for (uint32_t i = 0; i < count; i++) gpu::vec3_normalize(nrm(i), nrm(i));
}

} // namespace

bool CBaseMesh::optimise(xf::Mesh* mesh) {
    std::vector<uint32_t> adjacency, sorted;
    gpu::Result r = mesh->GenerateAdjacency(0.0f, &adjacency);
    if (gpu::succeeded(r)) r = mesh->OptimizeInplace(xf::Optimize::kAttributeSort, adjacency.data(), &adjacency);
    // The first pass moves faces, so this one takes the adjacency that pass wrote. The adjacency
    // after this pass lands in sorted and is dropped. A failure skips the remaining steps and
    // reaches the log with its own code.
    if (gpu::succeeded(r)) r = mesh->OptimizeInplace(xf::Optimize::kVertexCache, adjacency.data(), &sorted);
    return gpu::succeeded(r) || failed("メッシュの最適化に失敗 [ %s ]", r);
}

// Each call adds the face normals onto the current ones again, so repeating it pulls them further
// towards the faces.
void CBaseMesh::ComputeNormals() {
    if (!vertexBuffer || !indexBuffer) return;
    for (bool second : {false, true})
        add_face_normals(vertexBuffer->GetVertices(), vertexBuffer->GetCount(), indexBuffer->GetIndices(),
                         indexBuffer->GetCount(), second);
}

bool CBaseMesh::convert_from(const xf::Mesh& mesh, bool blended) {
    const uint32_t n = mesh.GetNumVertices();
    const uint32_t i = mesh.GetNumFaces() * 3;
    std::unique_ptr<xf::Mesh> clone;
    const uint32_t fvf =
        xf::Fvf::kPosition | xf::Fvf::kNormal | xf::Fvf::kDiffuse | xf::Fvf::kTex1 | (blended ? xf::Fvf::kBlend : 0u);
    gpu::Result r = mesh.CloneFVF(fvf, &clone);
    if (gpu::failed(r)) return failed("メッシュのコンバートに失敗 [ %s ]", r);
    // The device draws 16-bit indices: a mesh past 65,535 vertices cannot be drawn whole.
    std::vector<uint16_t> narrow;
    if (!clone->Indices16(&narrow)) {
        LogRed("頂点数が %u を超えるメッシュは描けません", 65535u);
        LogBreak();
        return false;
    }
    // The old buffers are released only after the clone and the index conversion succeeded; a
    // failure before this point leaves the mesh as it was.
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    vertexBuffer = new CVertexBuffer(n);
    indexBuffer = new CMeshIndex(i);
    // A count other than the one asked for is how a failed allocation inside the buffers shows up
    // here.
    if (vertexBuffer->GetCount() != n || indexBuffer->GetCount() != i) {
        LogRed("メモリの確保に失敗");
        LogBreak();
        return false;
    }
    const xf::VertexLayout& l = clone->Layout();
    MeshVertex* out = vertexBuffer->GetVertices();
    for (uint32_t v = 0; v < n; v++) {
        const uint8_t* s = clone->Vertices() + size_t(v) * l.stride;
        MeshVertex& d = out[v];
        std::memcpy(d.position, s, 12);
        // Both vertex sets start out equal; SetMorphTarget later overwrites the second one.
        std::memcpy(d.position2, s, 12);
        std::memcpy(d.normal, s + l.normal, 12);
        std::memcpy(d.normal2, s + l.normal, 12);
        std::memcpy(&d.colour, s + l.diffuse, 4);
        std::memcpy(d.uv, s + l.uv, 8);
        // The blend offsets of the layout are read only when the clone was asked for blend fields.
        if (blended) {
            std::memcpy(d.weights, s + l.weights, 12);
            std::memcpy(d.indices, s + l.indices, 4);
        }
    }
    xf::compute_bounding_box(out, n, sizeof(MeshVertex), boxMin, boxMax);
    // Applied per axis: a floor lying at y = 0 gets a box from -0.001 to 0.001 in y.
    for (int a = 0; a < 3; a++)
        if (boxMin[a] == boxMax[a]) boxMin[a] -= 0.001f, boxMax[a] += 0.001f; // a flat mesh still has a box
    xf::compute_bounding_sphere(out, n, sizeof(MeshVertex), sphereCenter, &sphereRadius);
    std::memcpy(indexBuffer->GetIndices(), narrow.data(), narrow.size() * 2);
    // Needs the positions, file normals and indices copied above, and comes before the device
    // buffers are created so that they are made with the summed normals.
    ComputeNormals();
    const bool made = vertexBuffer->Create(vsMajor, vsMinor, vertexKind) && indexBuffer->Create(vsMajor, vsMinor);
    if (made) {
        // Sized from the index buffer, so it has to follow the index buffer's creation.
        CreateCollisionBuffer();
        CollectMaterials();
    }
    return made;
}
