// Skins and their conversion to indexed blending.
#include "platform/xfile/skin.hpp"

#include <algorithm>
#include <cstring>

namespace plat::xfile {

namespace {

// Collects the bones of a skin and turns a mesh into one that can be drawn with small bone
// palettes. The conversion first reduces each vertex to its strongest weights, then gathers faces
// into combinations that share an attribute id and whose bones fit one palette. Last, it copies
// the vertices of each combination into a range of their own and writes their weights and palette
// slots. The vertex numbers checked when a bone is added are used later as plain indices, so the
// skin's vertex count must equal that of the mesh converted.
struct Influence {
    uint32_t bone;
    float weight;
};

} // namespace

bool SkinInfo::AddBone(Bone bone) {
    if (bone.vertices.size() != bone.weights.size()) return false;
    for (uint32_t v : bone.vertices)
        if (v >= vertexCount_) return false;
    bones_.push_back(std::move(bone));
    return true;
}

gpu::Result SkinInfo::ConvertToIndexedBlendedMesh(const Mesh& mesh, uint32_t paletteSize, uint32_t* maxInfluences,
                                                  std::vector<BoneCombination>* combinations,
                                                  std::unique_ptr<Mesh>* out) const {
    if (mesh.GetNumVertices() != vertexCount_ || paletteSize == 0 || bones_.empty() || !mesh.IndicesValid())
        return gpu::ERR_INVALIDCALL;
    // Each vertex's influences, largest first, at most four, scaled to sum to 1.
    std::vector<std::vector<Influence>> influences(vertexCount_);
    for (uint32_t b = 0; b < bones_.size(); b++)
        for (size_t i = 0; i < bones_[b].vertices.size(); i++) {
            const float w = bones_[b].weights[i];
            if (!(w > 0.0f)) continue; // also drops NaN
            std::vector<Influence>& list = influences[bones_[b].vertices[i]];
            // A bone that lists a vertex twice has its weights added up, so that it takes only one
            // of the vertex's places.
            auto same = std::find_if(list.begin(), list.end(), [&](const Influence& x) { return x.bone == b; });
            if (same != list.end())
                same->weight += w;
            else
                list.push_back({b, w});
        }
    // Starts at 1 because a vertex with no influence is still written with one full weight.
    uint32_t most = 1;
    for (std::vector<Influence>& list : influences) {
        // Bones were gathered in rising order and the sort is stable, so of equal weights the
        // lower bone number comes first and survives the cut.
        std::stable_sort(list.begin(), list.end(),
                         [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
        if (list.size() > kMaxInfluences) list.resize(kMaxInfluences);
        float sum = 0.0f;
        for (const Influence& x : list) sum += x.weight;
        // Dropping the smallest weights leaves a sum below the original, so the rest are scaled
        // up: 0.5, 0.2, 0.1, 0.1, 0.1 keeps four with sum 0.9, and the first becomes about 0.556.
        // An empty list never reaches the division.
        for (Influence& x : list) x.weight /= sum;
        most = std::max(most, static_cast<uint32_t>(list.size()));
    }
    // Faces in attribute order, gathered greedily into combinations whose bones fit the palette.
    const uint32_t faces = mesh.GetNumFaces();
    std::vector<uint32_t> order(faces);
    for (uint32_t f = 0; f < faces; f++) order[f] = f;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return mesh.Attributes()[a] < mesh.Attributes()[b]; });
    std::vector<BoneCombination> combos;
    std::vector<std::vector<uint32_t>> comboFaces;
    for (uint32_t f : order) {
        std::vector<uint32_t> need;
        for (int k = 0; k < 3; k++)
            for (const Influence& x : influences[mesh.Indices()[size_t(f) * 3 + k]])
                if (std::find(need.begin(), need.end(), x.bone) == need.end()) need.push_back(x.bone);
        // A triangle is drawn with a single palette, so one that needs more bones than it holds
        // fails the whole conversion.
        if (need.size() > paletteSize) return gpu::ERR_INVALIDCALL;
        const uint32_t attrib = mesh.Attributes()[f];
        bool fits = !combos.empty() && combos.back().attribId == attrib;
        if (fits) {
            // With a palette of 4, bones 1, 2, 3 joined by a face needing 2 and 5 give 1, 2, 3, 5
            // and still fit; a next face needing 7 opens a new combination. Only the last
            // combination is tried.
            std::vector<uint32_t> joined = combos.back().bones;
            for (uint32_t b : need)
                if (std::find(joined.begin(), joined.end(), b) == joined.end()) joined.push_back(b);
            fits = joined.size() <= paletteSize;
            if (fits) combos.back().bones = std::move(joined);
        }
        if (!fits) {
            combos.push_back({attrib, 0, 0, 0, 0, need});
            comboFaces.emplace_back();
        }
        comboFaces.back().push_back(f);
    }
    // The converted mesh: each combination's vertices copied into its own range.
    const uint32_t fvf = mesh.GetFVF() | Fvf::kBlend;
    std::vector<std::pair<uint32_t, uint32_t>> copies; // (combination, source vertex)
    std::vector<uint32_t> newIndex(size_t(faces) * 3);
    uint32_t faceAt = 0;
    for (uint32_t c = 0; c < combos.size(); c++) {
        // Cleared for each combination, so a vertex used by two of them gets two copies. It has
        // to, since its slot numbers depend on the palette. kNoBone here means not copied yet.
        std::vector<uint32_t> local(vertexCount_, kNoBone);
        combos[c].faceStart = faceAt;
        combos[c].faceCount = static_cast<uint32_t>(comboFaces[c].size());
        combos[c].vertexStart = static_cast<uint32_t>(copies.size());
        for (uint32_t f : comboFaces[c]) {
            for (int k = 0; k < 3; k++) {
                const uint32_t v = mesh.Indices()[size_t(f) * 3 + k];
                if (local[v] == kNoBone) {
                    local[v] = static_cast<uint32_t>(copies.size());
                    copies.push_back({c, v});
                }
                newIndex[size_t(faceAt) * 3 + k] = local[v];
            }
            faceAt++;
        }
        combos[c].vertexCount = static_cast<uint32_t>(copies.size()) - combos[c].vertexStart;
    }
    std::unique_ptr<Mesh> converted = Mesh::Create(fvf, static_cast<uint32_t>(copies.size()), faces);
    if (!converted) return gpu::E_OUTOFMEMORY;
    const VertexLayout& from = mesh.Layout();
    const VertexLayout& to = converted->Layout();
    for (size_t i = 0; i < copies.size(); i++) {
        const auto [c, v] = copies[i];
        const uint8_t* s = mesh.Vertices() + size_t(v) * from.stride;
        uint8_t* d = converted->Vertices() + i * to.stride;
        std::memcpy(d, s, 12);
        // The new format is the old one plus blending, so any of these fields present in the
        // target is also present in the source. Old blend data is not carried over.
        if (to.normal >= 0) std::memcpy(d + to.normal, s + from.normal, 12);
        if (to.diffuse >= 0) std::memcpy(d + to.diffuse, s + from.diffuse, 4);
        if (to.uv >= 0) std::memcpy(d + to.uv, s + from.uv, 8);
        float weights[3] = {0, 0, 0};
        uint8_t slots[4] = {0, 0, 0, 0};
        const std::vector<uint32_t>& palette = combos[c].bones;
        const std::vector<Influence>& list = influences[v];
        for (size_t k = 0; k < list.size(); k++) {
            // The palette gathered the bones of every face in the combination, so the search finds
            // each bone of this vertex.
            slots[k] = static_cast<uint8_t>(std::find(palette.begin(), palette.end(), list[k].bone) - palette.begin());
            // Only three weights are stored. As they were scaled to sum to 1, the fourth is what
            // the others leave: 0.4, 0.3, 0.2 implies 0.1.
            if (k < 3) weights[k] = list[k].weight;
        }
        if (list.empty()) weights[0] = 1.0f; // follows the palette's first bone
        std::memcpy(d + to.weights, weights, 12);
        std::memcpy(d + to.indices, slots, 4);
    }
    std::memcpy(converted->Indices(), newIndex.data(), newIndex.size() * 4);
    std::vector<AttributeRange> table;
    for (uint32_t c = 0; c < combos.size(); c++) {
        // The attribute id of a converted face is its combination's number; the original id
        // remains in the combination's attribId.
        for (uint32_t f = 0; f < combos[c].faceCount; f++) converted->Attributes()[combos[c].faceStart + f] = c;
        table.push_back({c, combos[c].faceStart, combos[c].faceCount, combos[c].vertexStart, combos[c].vertexCount});
        // Padded only now, because while faces were gathered the length of the list was the number
        // of bones in use.
        combos[c].bones.resize(paletteSize, kNoBone);
    }
    // The results are handed over only from here on, after the last possible failure, so a failed
    // call leaves the caller's variables as they were.
    converted->SetAttributeTable(std::move(table));
    *maxInfluences = most;
    *combinations = std::move(combos);
    *out = std::move(converted);
    return gpu::OK;
}

} // namespace plat::xfile
