// The mesh kit on the demo models and on meshes made here: the split vertices of the skinned bar, the cube sorted
// by material with contiguous ranges and a closed adjacency, a 40-bone skin converted into palettes of at most 32
// bones that move every vertex as its four largest influences say, 32-bit indices past 65,535 vertices, and the
// parts of a mesh (material list, colours, coordinates) read as the file gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "model_files.hpp"
#include "platform/xfile/mesh_load.hpp"

namespace {

using namespace model_files;
namespace gpu = plat::gpu;

xf::LoadedMesh load_first_mesh(const xf::Document& doc) {
    xf::LoadedMesh m;
    const xf::Data* d = find_type(doc, "Mesh");
    EXPECT_NE(d, nullptr);
    if (d) {
        EXPECT_EQ(xf::load_skin_mesh(*d, &m), gpu::OK);
    }
    return m;
}

const float* position(const xf::Mesh& m, uint32_t v) {
    return reinterpret_cast<const float*>(m.Vertices() + size_t(v) * m.GetNumBytesPerVertex());
}

const float* field(const xf::Mesh& m, uint32_t v, int32_t offset) {
    return reinterpret_cast<const float*>(m.Vertices() + size_t(v) * m.GetNumBytesPerVertex() + offset);
}

TEST(MeshKit, TheSkinnedBarLoadsWithOneVertexForEachCornerAndNormal) {
    const xf::Document doc = read_model(demo_model("bar_bin.x"));
    xf::LoadedMesh bar = load_first_mesh(doc);
    ASSERT_TRUE(bar.mesh);
    // 12 corners; the end rings' corners meet three normals, the middle ring's two: 12 x 3 - 4 = 32.
    EXPECT_EQ(bar.mesh->GetNumVertices(), 32u);
    EXPECT_EQ(bar.mesh->GetNumFaces(), 20u);
    EXPECT_EQ(bar.mesh->GetFVF(), xf::Fvf::kPosition | xf::Fvf::kNormal);
    ASSERT_EQ(bar.materials.size(), 1u);
    EXPECT_FLOAT_EQ(bar.materials[0].material.Diffuse.g, 0.9f);
    ASSERT_TRUE(bar.skin);
    ASSERT_EQ(bar.skin->GetNumBones(), 2u);
    EXPECT_STREQ(bar.skin->GetBoneName(1), "Bone1");
    EXPECT_EQ(bar.skin->GetBoneOffsetMatrix(1)[12], -1.0f);
    // Every vertex has a unit normal along an axis, and the normals of a corner's copies differ.
    std::map<std::vector<float>, std::set<std::vector<float>>> normalsAt;
    for (uint32_t v = 0; v < 32; v++) {
        const float* n = field(*bar.mesh, v, bar.mesh->Layout().normal);
        EXPECT_FLOAT_EQ(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f) << v;
        normalsAt[std::vector<float>(position(*bar.mesh, v), position(*bar.mesh, v) + 3)].insert(
            std::vector<float>(n, n + 3));
    }
    ASSERT_EQ(normalsAt.size(), 12u);
    for (const auto& [p, normals] : normalsAt) EXPECT_EQ(normals.size(), p[0] == 1.0f ? 2u : 3u);
    // The triangles of the adjacency: the bar is closed.
    for (uint32_t a : bar.adjacency) EXPECT_NE(a, xf::kNoFace);
}

TEST(MeshKit, TheCubeSortsIntoOneRangeForEachMaterial) {
    xf::LoadedMesh cube = load_first_mesh(read_model(demo_model("cube_txt.x")));
    ASSERT_TRUE(cube.mesh);
    xf::Mesh& m = *cube.mesh;
    EXPECT_EQ(m.GetNumVertices(), 24u);
    ASSERT_EQ(m.GetNumFaces(), 12u);
    ASSERT_EQ(cube.materials.size(), 2u);
    EXPECT_FLOAT_EQ(cube.materials[0].material.Diffuse.r, 1.0f); // Red, by reference
    EXPECT_FLOAT_EQ(cube.materials[1].material.Diffuse.b, 1.0f); // Blue, its own
    // The file alternates the materials face by face.
    EXPECT_NE(m.Attributes()[0], m.Attributes()[2]);
    uint32_t count = 7;
    ASSERT_EQ(m.GetAttributeTable(nullptr, &count), gpu::OK);
    EXPECT_EQ(count, 0u);

    std::vector<uint32_t> adjacency;
    ASSERT_EQ(m.GenerateAdjacency(0.0f, &adjacency), gpu::OK);
    std::vector<uint32_t> sorted;
    ASSERT_EQ(m.OptimizeInplace(xf::Optimize::kAttributeSort | xf::Optimize::kVertexCache, adjacency.data(), &sorted),
              gpu::OK);
    xf::AttributeRange table[2];
    ASSERT_EQ(m.GetAttributeTable(nullptr, &count), gpu::OK);
    ASSERT_EQ(count, 2u);
    m.GetAttributeTable(table, &count);
    for (uint32_t i = 0; i < 2; i++) {
        EXPECT_EQ(table[i].attribId, i);
        EXPECT_EQ(table[i].faceStart, 6 * i);
        EXPECT_EQ(table[i].faceCount, 6u);
        // Each material's three faces own their twelve vertices, one block after the other.
        EXPECT_EQ(table[i].vertexStart, 12 * i);
        EXPECT_EQ(table[i].vertexCount, 12u);
    }
    for (uint32_t f = 0; f < 12; f++) EXPECT_EQ(m.Attributes()[f], f / 6);
    // The renumbered adjacency is the adjacency of the sorted mesh, and goes both ways.
    std::vector<uint32_t> again;
    ASSERT_EQ(m.GenerateAdjacency(0.0f, &again), gpu::OK);
    EXPECT_EQ(sorted, again);
    for (uint32_t f = 0; f < 12; f++)
        for (int e = 0; e < 3; e++) {
            const uint32_t g = sorted[f * 3 + e];
            ASSERT_LT(g, 12u);
            EXPECT_NE(std::find(&sorted[g * 3], &sorted[g * 3] + 3, f), &sorted[g * 3] + 3);
        }
    // Positions survive the reorder: the box is the cube's.
    float lo[3], hi[3], centre[3], radius;
    xf::compute_bounding_box(m.Vertices(), 24, m.GetNumBytesPerVertex(), lo, hi);
    xf::compute_bounding_sphere(m.Vertices(), 24, m.GetNumBytesPerVertex(), centre, &radius);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(lo[i], -1.0f);
        EXPECT_EQ(hi[i], 1.0f);
        EXPECT_EQ(centre[i], 0.0f);
    }
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));
}

TEST(MeshKit, ACloneTakesTheFieldsBothFormatsHaveAndWhiteForAColourTheSourceLacks) {
    xf::LoadedMesh cube = load_first_mesh(read_model(demo_model("cube_bin64.x")));
    ASSERT_TRUE(cube.mesh);
    std::unique_ptr<xf::Mesh> clone;
    ASSERT_EQ(cube.mesh->CloneFVF(xf::Fvf::kPosition | xf::Fvf::kNormal | xf::Fvf::kDiffuse | xf::Fvf::kTex1, &clone),
              gpu::OK);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 36u);
    for (uint32_t v = 0; v < 24; v++) {
        EXPECT_EQ(std::memcmp(position(*clone, v), position(*cube.mesh, v), 12), 0);
        EXPECT_EQ(std::memcmp(field(*clone, v, clone->Layout().uv), field(*cube.mesh, v, cube.mesh->Layout().uv), 8),
                  0);
        uint32_t colour;
        std::memcpy(&colour, clone->Vertices() + v * 36 + clone->Layout().diffuse, 4);
        EXPECT_EQ(colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(std::vector<uint32_t>(clone->Indices(), clone->Indices() + 36),
              std::vector<uint32_t>(cube.mesh->Indices(), cube.mesh->Indices() + 36));
}

// A strip of quads along x whose vertices each hear six bones of forty, the nearest the most.
struct FortyBones {
    std::unique_ptr<xf::Mesh> mesh;
    std::unique_ptr<xf::SkinInfo> skin;
    FortyBones() {
        constexpr uint32_t kColumns = 41;
        mesh = xf::Mesh::Create(xf::Fvf::kPosition | xf::Fvf::kNormal, kColumns * 2, (kColumns - 1) * 2);
        for (uint32_t c = 0; c < kColumns; c++)
            for (uint32_t r = 0; r < 2; r++) {
                float* p = reinterpret_cast<float*>(mesh->Vertices() + (c * 2 + r) * mesh->GetNumBytesPerVertex());
                p[0] = static_cast<float>(c), p[1] = static_cast<float>(r);
            }
        for (uint32_t c = 0; c + 1 < kColumns; c++) {
            const uint32_t q[6] = {c * 2, c * 2 + 1, c * 2 + 3, c * 2, c * 2 + 3, c * 2 + 2};
            std::memcpy(mesh->Indices() + c * 6, q, sizeof(q));
            mesh->Attributes()[c * 2] = mesh->Attributes()[c * 2 + 1] = c < 20 ? 0 : 1;
        }
        skin = std::make_unique<xf::SkinInfo>(kColumns * 2);
        for (uint32_t b = 0; b < 40; b++) {
            xf::Bone bone;
            bone.name = "Bone" + std::to_string(b);
            std::memset(bone.offset, 0, sizeof(bone.offset));
            for (uint32_t v = 0; v < kColumns * 2; v++) {
                const uint32_t d = (b + 40 - v / 2 % 40) % 40; // 0 for the column's own bone
                if (d < 6) bone.vertices.push_back(v), bone.weights.push_back(static_cast<float>(6 - d));
            }
            EXPECT_TRUE(skin->AddBone(std::move(bone)));
        }
    }
};

TEST(MeshKit, AFortyBoneSkinConvertsIntoPalettesOfThirtyTwoBonesAndFourInfluences) {
    FortyBones strip;
    uint32_t influences = 0;
    std::vector<xf::BoneCombination> combos;
    std::unique_ptr<xf::Mesh> blended;
    ASSERT_EQ(strip.skin->ConvertToIndexedBlendedMesh(*strip.mesh, 32, &influences, &combos, &blended), gpu::OK);
    EXPECT_EQ(influences, 4u);
    EXPECT_EQ(blended->GetNumBytesPerVertex(), 12u + 16 + 12);
    ASSERT_GE(combos.size(), 2u); // two materials at least
    uint32_t faces = 0;
    for (const xf::BoneCombination& c : combos) {
        ASSERT_EQ(c.bones.size(), 32u);
        const size_t used = static_cast<size_t>(
            std::count_if(c.bones.begin(), c.bones.end(), [](uint32_t b) { return b != xf::kNoBone; }));
        EXPECT_LE(used, 32u);
        EXPECT_EQ(c.faceStart, faces);
        faces += c.faceCount;
        // Each combination's faces use only its own vertices and only bones of its palette.
        for (uint32_t f = c.faceStart; f < c.faceStart + c.faceCount; f++) {
            EXPECT_EQ(blended->Attributes()[f], static_cast<uint32_t>(&c - combos.data()));
            for (int k = 0; k < 3; k++) {
                const uint32_t v = blended->Indices()[f * 3 + k];
                ASSERT_GE(v, c.vertexStart);
                ASSERT_LT(v, c.vertexStart + c.vertexCount);
                const uint8_t* slots = blended->Vertices() + size_t(v) * 40 + blended->Layout().indices;
                for (int s = 0; s < 4; s++) EXPECT_LT(slots[s], used);
            }
        }
    }
    EXPECT_EQ(faces, strip.mesh->GetNumFaces());
    // Put each bone's palette matrix at a move of (bone id, 0, 0): a vertex moves by the weighted mean of its four
    // largest influences, which for six bones weighted 6..1 around its column are the column's and the next three.
    for (const xf::BoneCombination& c : combos)
        for (uint32_t v = c.vertexStart; v < c.vertexStart + c.vertexCount; v++) {
            const float* w = field(*blended, v, blended->Layout().weights);
            const uint8_t* slots = blended->Vertices() + size_t(v) * 40 + blended->Layout().indices;
            const float weights[4] = {w[0], w[1], w[2], 1.0f - w[0] - w[1] - w[2]};
            float moved = 0.0f;
            for (int s = 0; s < 4; s++) moved += weights[s] * static_cast<float>(c.bones[slots[s]]);
            const uint32_t column = static_cast<uint32_t>(position(*blended, v)[0]) % 40;
            float want = 0.0f;
            for (uint32_t d = 0; d < 4; d++) want += static_cast<float>(6 - d) * static_cast<float>((column + d) % 40);
            EXPECT_NEAR(moved, want / 18.0f, 1e-4f) << v;
        }
    // A palette smaller than the bones one face needs cannot draw it.
    EXPECT_NE(strip.skin->ConvertToIndexedBlendedMesh(*strip.mesh, 4, &influences, &combos, &blended), gpu::OK);
}

TEST(MeshKit, PastSixtyFiveThousandVerticesTheIndicesWiden) {
    constexpr uint32_t kVertices = 70000;
    std::string text = "xof 0303txt 0032\nMesh {\n" + std::to_string(kVertices) + ";\n";
    for (uint32_t v = 0; v < kVertices; v++)
        text += std::to_string(v / 2) + ";" + std::to_string(v % 2) + ";0;" + (v + 1 < kVertices ? "," : ";\n");
    const uint32_t faces = kVertices - 2;
    text += std::to_string(faces) + ";\n";
    for (uint32_t f = 0; f < faces; f++)
        text += "3;" + std::to_string(f) + "," + std::to_string(f + 1) + "," + std::to_string(f + 2) +
                (f + 1 < faces ? ";," : ";;\n");
    text += "}\n";
    const xf::Document doc = read_model(std::vector<uint8_t>(text.begin(), text.end()));
    xf::LoadedMesh big = load_first_mesh(doc);
    ASSERT_TRUE(big.mesh);
    xf::Mesh& m = *big.mesh;
    EXPECT_TRUE(m.Wide());
    EXPECT_EQ(m.GetNumVertices(), kVertices);
    EXPECT_EQ(m.Indices()[size_t(faces - 1) * 3 + 2], kVertices - 1);
    std::vector<uint16_t> narrow;
    EXPECT_FALSE(m.Indices16(&narrow));
    ASSERT_EQ(m.OptimizeInplace(xf::Optimize::kAttributeSort | xf::Optimize::kVertexCache, big.adjacency.data(),
                                &big.adjacency),
              gpu::OK);
    EXPECT_TRUE(m.IndicesValid());
    xf::AttributeRange range;
    uint32_t count = 1;
    m.GetAttributeTable(&range, &count);
    EXPECT_EQ(range.vertexStart + range.vertexCount, kVertices);
    // The last triangle still reaches the last vertex: nothing was cut to 16 bits.
    const float* last = position(m, m.Indices()[size_t(faces - 1) * 3 + 2]);
    EXPECT_EQ(last[0], static_cast<float>((kVertices - 1) / 2));
    // A neighbour across the strip is found past 65,535 too.
    EXPECT_EQ(big.adjacency[size_t(faces - 1) * 3], faces - 2);
}

TEST(MeshKit, MaterialListsColoursAndCoordinatesAreTakenAsTheFileGivesThem) {
    const std::string text = R"(xof 0303txt 0032
Material Shared { 0.5; 0.5; 0.5; 1.0;; 4.0; 0.1; 0.2; 0.3;; 0.0; 0.0; 0.0;; TextureFilename { "C:\data\wood.png"; } }
Mesh Pair {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;
  3; 3; 0,1,2;, 3; 0,2,3;, 3; 1,4,2;;
  MeshTextureCoords { 2; 0.25; 0.75;, 1.0; 0.5;; }
  MeshVertexColors { 2; 4; 1.0; 0.0; 0.0; 1.0;;, 9; 0.0; 1.0; 0.0; 1.0;;; }
  MeshMaterialList { 2; 2; 1, 0;; { Shared } Material { 1; 1; 1; 1;; 0; 0; 0; 0;; 0; 0; 0;; } }
}
)";
    const xf::Document doc = read_model(std::vector<uint8_t>(text.begin(), text.end()));
    xf::LoadedMesh pair = load_first_mesh(doc);
    ASSERT_TRUE(pair.mesh);
    xf::Mesh& m = *pair.mesh;
    ASSERT_EQ(pair.materials.size(), 2u);
    EXPECT_EQ(pair.materials[0].texture, "C:\\data\\wood.png");
    EXPECT_FLOAT_EQ(pair.materials[0].material.Specular.b, 0.3f);
    EXPECT_TRUE(pair.materials[1].texture.empty());
    // Faces past the list take its last entry; no skin without skin weights.
    EXPECT_EQ(std::vector<uint32_t>(m.Attributes(), m.Attributes() + 3), (std::vector<uint32_t>{1, 0, 0}));
    EXPECT_FALSE(pair.skin);
    // Coordinates the list lacks are 0; a colour for a vertex the mesh lacks is passed over, the rest are white.
    EXPECT_EQ(field(m, 0, m.Layout().uv)[1], 0.75f);
    EXPECT_EQ(field(m, 2, m.Layout().uv)[0], 0.0f);
    uint32_t colours[5];
    for (uint32_t v = 0; v < 5; v++)
        std::memcpy(&colours[v], m.Vertices() + v * m.GetNumBytesPerVertex() + m.Layout().diffuse, 4);
    EXPECT_EQ(colours[4], 0xFFFF0000u);
    EXPECT_EQ(colours[0], 0xFFFFFFFFu);
}

TEST(MeshKit, MeshesThatCannotBeAreRefused) {
    struct Case {
        const char* what;
        const char* mesh;
    } cases[] = {
        {"a corner outside the vertices", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,3;;"},
        {"a face of two corners", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2; 0,1;;"},
        {"no faces", "3; 0;0;0;, 1;0;0;, 0;1;0;; 0;;"},
        {"normals for other faces", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3; 0,0,0;, "
                                    "3; 0,0,0;; }"},
        {"a normal outside the list",
         "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3; 0,0,1;; }"},
        {"a material the list lacks", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 1;; Material "
                                      "{ 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }"},
        {"a missing material object",
         "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Gone } }"},
        {"a skin weight for no vertex", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; SkinWeights { \"B\"; 1; 7; 1.0; "
                                        "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("xof 0303txt 0032\nMesh {") + c.mesh + "}\n";
        const xf::Document doc = read_model(std::vector<uint8_t>(text.begin(), text.end()));
        const xf::Data* d = find_type(doc, "Mesh");
        ASSERT_NE(d, nullptr) << c.what;
        xf::LoadedMesh out;
        EXPECT_NE(xf::load_skin_mesh(*d, &out), gpu::OK) << c.what;
    }
}

} // namespace
