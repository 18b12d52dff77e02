// The skinned mesh on the recording device: the demo bar converts into one combination of two bones with one stored
// weight; a forty-bone skin keeps forty offsets and draws with palettes of at most 32; a bone that names no frame
// draws at rest with the model; a hidden skinned mesh draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../gfx/engine_fixture.hpp"
#include "game_folder.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/log.hpp"
#include "x_meshes.hpp"

namespace {

namespace gpu = plat::gpu;

// A strip of 40 quads along x, each column of vertices moved by its own bone and the five after it.
std::string forty_bone_strip() {
    std::string t = "xof 0303txt 0032\nMesh Strip {\n82;";
    for (int v = 0; v < 82; v++)
        t += std::to_string(v / 2) + ";" + std::to_string(v % 2) + ";0;" + (v < 81 ? "," : ";");
    t += "40;";
    for (int c = 0; c < 40; c++) {
        const int a = 2 * c;
        t += "4;" + std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + 3) + "," +
             std::to_string(a + 2) + (c < 39 ? ";," : ";;");
    }
    t += "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n";
    for (int b = 0; b < 40; b++) {
        std::string vertices, weights;
        int n = 0;
        for (int v = 0; v < 82; v++) {
            const int d = (b + 40 - v / 2 % 40) % 40;
            if (d >= 6) continue;
            vertices += (n ? "," : "") + std::to_string(v);
            weights += (n ? "," : "") + std::to_string(6 - d);
            n++;
        }
        t += "SkinWeights { \"Bone" + std::to_string(b) + "\"; " + std::to_string(n) + "; " + vertices + "; " +
             weights + "; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    return t + "}\n";
}

struct BoneMesh : EngineFixture {
    void TearDown() override {
        VelaShaderFx::Release(fx);
        for (CFrame* f : frames)
            if (f) f->Release();
        EngineFixture::TearDown();
    }
    // Root > Bone0 > Bone1 (one unit along x), posed at rest.
    void make_skeleton(const char* second = "Bone1") {
        const char* names[3] = {"Root", "Bone0", second};
        for (int i = 0; i < 3; i++) {
            frames[i] = new CFrame();
            frames[i]->SetName(names[i]);
        }
        float along[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
        frames[2]->SetLocalMatrix(along);
        frames[1]->AddRef(), frames[2]->AddRef();
        frames[0]->AddChild(frames[1]);
        frames[1]->AddChild(frames[2]);
        pose();
    }
    void pose() {
        CMatrix identity;
        identity.Identity();
        frames[0]->UpdateMatrix(&identity, &identity);
    }
    void give_effect(CBaseMesh* mesh) {
        fx = VelaShaderFx::Create(ShaderOption::kSkin | ShaderOption::kUnlit, mesh->GetMaxInfluences(),
                                  mesh->GetPaletteSize(), &flags);
        ASSERT_NE(fx, nullptr);
        mesh->SetShader(fx, flags);
    }
    CFrame* frames[3] = {};
    CShader* fx = nullptr;
    uint32_t flags = 0;
};

TEST_F(BoneMesh, TheBarConvertsIntoOneCombinationOfTwoBones) {
    CBaseMesh* mesh = mesh_from_model("bar_bzip.x");
    ASSERT_NE(mesh, nullptr);
    auto* bar = static_cast<CBoneMesh*>(mesh);
    EXPECT_TRUE(bar->IsBoneMesh());
    EXPECT_EQ(bar->GetPaletteSize(), 2u);
    EXPECT_EQ(bar->GetMaxInfluences(), 2u);
    EXPECT_EQ(bar->vertexKind, 2u); // one stored weight
    EXPECT_EQ(bar->vertexBuffer->GetCount(), 32u);
    ASSERT_EQ(bar->boneCombinationCount, 1u);
    EXPECT_EQ(bar->boneCombinations[0].faceCount, 20u);
    EXPECT_EQ(bar->boneOffsets[1].matrix[12], -1.0f);
    // The middle ring follows both bones by half.
    for (uint32_t v = 0; v < 32; v++) {
        const MeshVertex& x = bar->vertexBuffer->GetVertices()[v];
        const uint32_t bone0 = bar->boneCombinations[0].bones[x.indices[0]];
        if (x.position[0] == 1.0f) {
            EXPECT_FLOAT_EQ(x.weights[0], 0.5f) << v;
        } else {
            EXPECT_EQ(bone0, x.position[0] == 0.0f ? 0u : 1u) << v;
            EXPECT_EQ(x.weights[0], 1.0f) << v;
        }
    }
    mesh->Release();
}

TEST_F(BoneMesh, AFortyBoneSkinDrawsWithPalettesOfThirtyTwo) {
    TempGameFolder folder;
    LogConfigure(folder.file("ENGINE.HTML").c_str(), "bones", false);
    LogOpen();
    CBaseMesh* mesh = mesh_from_text(forty_bone_strip());
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    const std::vector<unsigned char> log = folder.read("ENGINE.HTML");
    EXPECT_NE(std::string(log.begin(), log.end()).find("LoadMesh -> Bone [ 32 ]"), std::string::npos);
    ASSERT_NE(mesh, nullptr);
    auto* strip = static_cast<CBoneMesh*>(mesh);
    EXPECT_EQ(strip->GetPaletteSize(), 32u);
    EXPECT_EQ(strip->skinInfo->GetNumBones(), 40u); // offsets for every bone, not only the palette's
    EXPECT_EQ(strip->GetMaxInfluences(), 4u);
    EXPECT_EQ(strip->vertexKind, 4u);
    ASSERT_GE(strip->boneCombinationCount, 2u);
    for (const auto& c : strip->boneCombinations) {
        EXPECT_EQ(c.bones.size(), 32u);
        for (uint32_t b : c.bones) EXPECT_TRUE(b == plat::xfile::kNoBone || b < 40);
    }
    // Bound to forty frames and drawn: one indexed draw a combination, each after its palette.
    std::vector<CFrame*> bones;
    for (int b = 0; b < 40; b++) {
        bones.push_back(new CFrame());
        bones.back()->SetName(("bone" + std::to_string(b)).c_str()); // names match without regard to case
    }
    strip->BindBones(bones.data(), 40);
    for (int b = 0; b < 40; b++) EXPECT_EQ(strip->boneMatrices[b], bones[b]->worldMatrix.matrix);
    give_effect(mesh);
    gpu::as_null_device(Game3D::device)->clear_draws();
    EXPECT_EQ(strip->Render(), 80u);
    EXPECT_EQ(gpu::as_null_device(Game3D::device)->draws().size(), strip->boneCombinationCount);
    mesh->Release();
    for (CFrame* f : bones) f->Release();
}

TEST_F(BoneMesh, ABoneThatNamesNoFrameStaysAtRestWithTheModel) {
    make_skeleton("Elsewhere");
    CBaseMesh* mesh = mesh_from_model("bar_bin.x");
    ASSERT_NE(mesh, nullptr);
    auto* bar = static_cast<CBoneMesh*>(mesh);
    bar->BindBones(frames, 3);
    EXPECT_NE(bar->boneMatrices[0], nullptr);
    EXPECT_EQ(bar->boneMatrices[1], nullptr);
    give_effect(mesh);
    CMatrix model, parent;
    model.Identity();
    parent.Identity();
    model.matrix[13] = 5.0f; // the model stands five units up
    bar->UpdateMatrix(&parent, &model);
    std::fill(std::begin(CBoneMesh::palette), std::end(CBoneMesh::palette), 9.0f);
    EXPECT_EQ(bar->Render(), 20u);
    EXPECT_EQ(std::vector<float>(CBoneMesh::palette + 16, CBoneMesh::palette + 32),
              std::vector<float>(model.matrix, model.matrix + 16));
    // The bound bone: its offset times its frame.
    EXPECT_EQ(CBoneMesh::palette[0], 1.0f);
    EXPECT_EQ(CBoneMesh::palette[13], 0.0f);
    // Hidden: nothing is drawn.
    bar->SetFlags(2, 2);
    EXPECT_EQ(bar->Render(), 0u);
    mesh->Release();
}

} // namespace
