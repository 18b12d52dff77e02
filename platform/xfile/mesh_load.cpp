// Reading a mesh, its parts and its skin from the data objects of an X file.
#include "platform/xfile/mesh_load.hpp"

#include <cstring>
#include <unordered_map>

namespace plat::xfile {

namespace {

// Builds a mesh from one parsed data object, with load_skin_mesh driving and the small helpers
// reading single parts. Positions and polygons come first, since the normals, coordinates,
// colours, materials and weights are checked against their counts. The parts are gathered in plain
// arrays, and vertices are split by normal before the mesh is created, because creation needs the
// final vertex count, triangle count and format. The split leaves a table from each output vertex
// to its file vertex, and that table then drives both the filling of the vertex records and the
// spreading of skin weights to copies.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Polygons: each a list of indices into a list of `limit` entries; false when one is outside or too short.
bool read_faces(ViewReader& r, uint32_t count, uint32_t limit, std::vector<std::vector<uint32_t>>* faces) {
    // The count comes from the file, so it is held against the data left before the list is sized
    // by it; each face takes at least its own 4-byte corner count.
    if (!r.has(count, 4)) return false;
    faces->resize(count);
    for (std::vector<uint32_t>& f : *faces) {
        const uint32_t n = r.u32();
        // The triangle count is later taken as corners minus 2, which would wrap round for a face
        // of fewer than two.
        if (n < 3 || !r.has(n, 4)) return false;
        f.resize(n);
        for (uint32_t& i : f)
            if ((i = r.u32()) >= limit) return false;
    }
    return r.ok();
}

// Takes the first direct child of the type. References are passed over, so a part counts only when
// it is written inside the object itself; null means the part is absent.
const Data* child_of(const Data& d, const char* type) {
    for (const Child& c : d.children)
        if (!c.reference && c.object && c.object->type == type) return c.object;
    return nullptr;
}

// Channels are clamped to 0..1 and rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128, so
// red 1, green 0.5, blue 0, alpha 1 becomes 0xFFFF8000.
uint32_t argb(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f + 0.5f); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool read_material(const Data& m, MaterialRecord* out) {
    if (m.type != "Material") return false;
    ViewReader r(m);
    gpu::Material& mat = out->material;
    mat = gpu::Material{};
    // A braced list is evaluated left to right, so each read takes the next float in the record.
    // Arguments in an ordinary call's parentheses would have no such fixed order.
    mat.Diffuse = {r.f32(), r.f32(), r.f32(), r.f32()};
    mat.Power = r.f32();
    // The record holds only three floats each for specular and emissive, so their alpha is set
    // here and not read.
    mat.Specular = {r.f32(), r.f32(), r.f32(), 1.0f};
    mat.Emissive = {r.f32(), r.f32(), r.f32(), 1.0f};
    if (!r.ok()) return false;
    if (const Data* t = child_of(m, "TextureFilename")) {
        ViewReader tr(*t);
        out->texture = tr.str();
        if (!tr.ok()) return false;
    }
    return true;
}

} // namespace

// The mesh is handed to out as the last step, so a failed load leaves out->mesh null even though
// materials or bones may already be filled in.
gpu::Result load_skin_mesh(const Data& data, LoadedMesh* out) {
    *out = LoadedMesh();
    if (data.type != "Mesh" || !data.known) return gpu::ERR_INVALIDCALL;
    ViewReader r(data);
    const uint32_t nVertices = r.u32();
    if (!r.has(nVertices, 12)) return gpu::ERR_INVALIDCALL;
    std::vector<float> positions(size_t(nVertices) * 3);
    for (float& p : positions) p = r.f32();
    std::vector<std::vector<uint32_t>> faces;
    // With at least one vertex assured here, the colour and coordinate arrays below are empty only
    // when their part is absent, and the format is chosen by that test.
    if (nVertices == 0 || !read_faces(r, r.u32(), nVertices, &faces) || faces.empty()) return gpu::ERR_INVALIDCALL;

    // Normals: one per face corner, through the faces' normal polygons.
    std::vector<float> normals;
    std::vector<std::vector<uint32_t>> faceNormals;
    if (const Data* n = child_of(data, "MeshNormals")) {
        ViewReader nr(*n);
        const uint32_t count = nr.u32();
        if (!nr.has(count, 12)) return gpu::ERR_INVALIDCALL;
        normals.resize(size_t(count) * 3);
        for (float& v : normals) v = nr.f32();
        // Normal polygons run parallel to the position polygons: the same number of faces and,
        // checked next, the same corners in each, so faceNormals[f][k] belongs to faces[f][k].
        if (!read_faces(nr, nr.u32(), count, &faceNormals) || faceNormals.size() != faces.size())
            return gpu::ERR_INVALIDCALL;
        for (size_t f = 0; f < faces.size(); f++)
            if (faceNormals[f].size() != faces[f].size()) return gpu::ERR_INVALIDCALL;
    }
    std::vector<float> uvs;
    if (const Data* t = child_of(data, "MeshTextureCoords")) {
        ViewReader tr(*t);
        const uint32_t count = tr.u32();
        if (!tr.has(count, 8)) return gpu::ERR_INVALIDCALL;
        uvs.assign(size_t(nVertices) * 2, 0.0f); // coordinates the list lacks stay 0
        for (uint32_t i = 0; i < count; i++) {
            const float u = tr.f32(), v = tr.f32();
            if (i < nVertices) uvs[size_t(i) * 2] = u, uvs[size_t(i) * 2 + 1] = v;
        }
    }
    std::vector<uint32_t> colours;
    if (const Data* c = child_of(data, "MeshVertexColors")) {
        ViewReader cr(*c);
        const uint32_t count = cr.u32();
        if (!cr.has(count, 20)) return gpu::ERR_INVALIDCALL;
        // A vertex the list does not name stays opaque white. Entries carry their own vertex
        // index, so they may come in any order, and the last one for a vertex wins.
        colours.assign(nVertices, 0xFFFFFFFFu);
        for (uint32_t i = 0; i < count; i++) {
            const uint32_t index = cr.u32();
            const float red = cr.f32(), green = cr.f32(), blue = cr.f32(), alpha = cr.f32();
            if (index < nVertices) colours[index] = argb(red, green, blue, alpha); // others are passed over
        }
    }

    // Materials: the list's own children and references, and each face's material.
    std::vector<uint32_t> faceMaterial(faces.size(), 0);
    if (const Data* list = child_of(data, "MeshMaterialList")) {
        ViewReader lr(*list);
        const uint32_t nMaterials = lr.u32();
        const uint32_t nIndexes = lr.u32();
        if (!lr.has(nIndexes, 4)) return gpu::ERR_INVALIDCALL;
        // Entries beyond the face count are read and dropped. With five faces and the list 0, 2,
        // the faces end up with 0, 2, 2, 2, 2.
        for (uint32_t i = 0; i < nIndexes; i++) {
            const uint32_t m = lr.u32();
            if (i < faces.size()) faceMaterial[i] = m;
        }
        // Faces past the list take its last entry.
        for (size_t f = nIndexes; f < faces.size() && nIndexes > 0; f++) faceMaterial[f] = faceMaterial[nIndexes - 1];
        // References count here as well as inline materials. They are taken in order, because a
        // face names its material by position in this list.
        for (const Child& c : list->children) {
            if (out->materials.size() == nMaterials) break;
            if (!c.object || c.object->type != "Material") continue;
            MaterialRecord rec;
            if (!read_material(*c.object, &rec)) return gpu::ERR_INVALIDCALL;
            out->materials.push_back(std::move(rec));
        }
        if (out->materials.size() != nMaterials) return gpu::ERR_INVALIDCALL;
        for (uint32_t m : faceMaterial)
            if (nMaterials > 0 && m >= nMaterials) return gpu::ERR_INVALIDCALL;
    }

    // Split vertices: a vertex keeps its number with the first normal a corner gives it; another normal makes a copy.
    std::vector<uint32_t> firstNormal(nVertices, kNone);
    // Keyed by vertex and normal, so a pair met again reuses its copy. In a file of 8 vertices, if
    // vertex 7 meets normals 3, 5, 3, 5, it keeps number 7 for normal 3, and normal 5 makes vertex
    // 8, which the last corner finds again.
    std::unordered_map<uint64_t, uint32_t> copies;
    std::vector<uint32_t> source(nVertices); // the file's vertex each output vertex comes from
    // A vertex that no face uses keeps kNone here, and its normal stays at the zeros the mesh was
    // created with.
    std::vector<uint32_t> normalOf(nVertices, kNone);
    for (uint32_t v = 0; v < nVertices; v++) source[v] = v;
    uint64_t triangles = 0;
    std::vector<std::vector<uint32_t>> corners(faces.size());
    for (size_t f = 0; f < faces.size(); f++) {
        // A polygon of n corners is cut into n - 2 triangles. The sum is kept in 64 bits so that
        // it can be tested against the 32-bit limit after the loop.
        triangles += faces[f].size() - 2;
        corners[f].resize(faces[f].size());
        for (size_t k = 0; k < faces[f].size(); k++) {
            const uint32_t v = faces[f][k];
            const uint32_t n = faceNormals.empty() ? kNone : faceNormals[f][k];
            uint32_t out_v = v;
            if (n != kNone && firstNormal[v] == kNone) {
                firstNormal[v] = n;
                normalOf[v] = n;
            } else if (n != kNone && firstNormal[v] != n) {
                const uint64_t key = (uint64_t(v) << 32) | n;
                auto it = copies.find(key);
                if (it == copies.end()) {
                    if (source.size() >= 0xFFFFFFFEu) return gpu::E_OUTOFMEMORY;
                    it = copies.emplace(key, static_cast<uint32_t>(source.size())).first;
                    source.push_back(v);
                    normalOf.push_back(n);
                }
                out_v = it->second;
            }
            corners[f][k] = out_v;
        }
    }
    // The index list has three entries a triangle, and this keeps that number within 32 bits.
    if (triangles > 0xFFFFFFFFu / 3) return gpu::E_OUTOFMEMORY;
    uint32_t fvf = Fvf::kPosition;
    if (!faceNormals.empty()) fvf |= Fvf::kNormal;
    if (!colours.empty()) fvf |= Fvf::kDiffuse;
    if (!uvs.empty()) fvf |= Fvf::kTex1;
    std::unique_ptr<Mesh> mesh =
        Mesh::Create(fvf, static_cast<uint32_t>(source.size()), static_cast<uint32_t>(triangles));
    if (!mesh) return gpu::E_OUTOFMEMORY;
    const VertexLayout& l = mesh->Layout();
    for (size_t i = 0; i < source.size(); i++) {
        uint8_t* d = mesh->Vertices() + i * l.stride;
        // A copy takes everything but its normal from the file's vertex.
        const uint32_t v = source[i];
        std::memcpy(d, &positions[size_t(v) * 3], 12);
        if (l.normal >= 0 && normalOf[i] != kNone) std::memcpy(d + l.normal, &normals[size_t(normalOf[i]) * 3], 12);
        if (l.diffuse >= 0) std::memcpy(d + l.diffuse, &colours[v], 4);
        if (l.uv >= 0) std::memcpy(d + l.uv, &uvs[size_t(v) * 2], 8);
    }
    uint32_t t = 0;
    for (size_t f = 0; f < faces.size(); f++)
        for (size_t k = 1; k + 1 < corners[f].size(); k++, t++) {
            // The fan turns about the first corner: a polygon a, b, c, d gives a, b, c and then a,
            // c, d. Both triangles take the polygon's material as their attribute id.
            uint32_t* tri = mesh->Indices() + size_t(t) * 3;
            tri[0] = corners[f][0], tri[1] = corners[f][k], tri[2] = corners[f][k + 1];
            mesh->Attributes()[t] = faceMaterial[f];
        }

    // The skin: each SkinWeights object a bone, its vertices those of the file and every copy made of them.
    bool skinned = false;
    for (const Child& c : data.children)
        if (c.object && !c.reference && c.object->type == "SkinWeights") skinned = true;
    if (skinned) {
        std::vector<std::vector<uint32_t>> copiesOf(nVertices);
        for (size_t i = nVertices; i < source.size(); i++) copiesOf[source[i]].push_back(static_cast<uint32_t>(i));
        out->skin = std::make_shared<SkinInfo>(static_cast<uint32_t>(source.size()));
        for (const Child& c : data.children) {
            if (!c.object || c.reference || c.object->type != "SkinWeights") continue;
            ViewReader sr(*c.object);
            Bone bone;
            bone.name = sr.str();
            const uint32_t n = sr.u32();
            if (!sr.has(n, 8)) return gpu::ERR_INVALIDCALL;
            // The object stores all its vertex indices before all its weights, so the indices are
            // held here until the weights are read.
            std::vector<uint32_t> vertices(n);
            for (uint32_t& v : vertices)
                if ((v = sr.u32()) >= nVertices) return gpu::ERR_INVALIDCALL;
            for (uint32_t i = 0; i < n; i++) {
                const float w = sr.f32();
                bone.vertices.push_back(vertices[i]);
                bone.weights.push_back(w);
                // Copies sit on the same spot as their source, so they need the same weights or
                // the surface would split apart where normals differ.
                for (uint32_t copy : copiesOf[vertices[i]]) {
                    bone.vertices.push_back(copy);
                    bone.weights.push_back(w);
                }
            }
            for (float& m : bone.offset) m = sr.f32();
            if (!sr.ok() || !out->skin->AddBone(std::move(bone))) return gpu::ERR_INVALIDCALL;
        }
    }
    // Matching by equal position makes the copies split off for normals count as one point again,
    // so faces on both sides of a hard edge are still neighbours.
    if (mesh->GenerateAdjacency(0.0f, &out->adjacency) != gpu::OK) return gpu::ERR_INVALIDCALL;
    out->mesh = std::move(mesh);
    return gpu::OK;
}

} // namespace plat::xfile
