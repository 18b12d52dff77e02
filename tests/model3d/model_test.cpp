// The model instance on a model of two meshes of two materials each: which meshes and materials an index reaches,
// the effects it makes for each kind, what it draws and counts, its searches and typed queries, the edit matrix and
// morph targets, device loss, and its life beside its manager.
#include <gtest/gtest.h>

#include <string>

#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/material.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "model3d/vertex_buffer.hpp"
#include "model_fixture.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

// Two quads of two materials each: A's in frame A, B's in frame B.
std::string two_meshes() {
    auto mesh = [](const char* name) {
        return std::string("  Mesh ") + name +
               " {\n   4; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 1.0; 1.0; 0.0;, 0.0; 1.0; 0.0;;\n"
               "   2; 3; 0, 2, 1;, 3; 0, 3, 2;;\n"
               "   MeshMaterialList { 2; 2; 0, 1;;\n"
               "    Material { 1.0; 0.0; 0.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }\n"
               "    Material { 0.0; 0.0; 1.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; } }\n  }\n";
    };
    return "xof 0303txt 0032\nFrame Root {\n Frame A {\n" + mesh("MeshA") + " }\n Frame B {\n" + mesh("MeshB") +
           " }\n}\nAnimationSet Idle { }\nAnimationSet Wave { }\n";
}

struct TwoMeshes : ModelFiles {
    void SetUp() override {
        ModelFiles::SetUp();
        model = from_text(two_meshes());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetMeshCount(), 2u);
    }
    CMaterial* material(int mesh, int index) { return model->meshes[mesh]->materials[index]; }
    CModel* model = nullptr;
};

TEST_F(TwoMeshes, AMeshIndexInRangeReachesThatMeshAndAnyOtherReachesBoth) {
    struct Case {
        int32_t index;
        bool first, second;
    } cases[] = {{-1, true, true}, {0, true, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        model->SetVertexExtrusion(0.0f, -1);
        model->SetVertexExtrusion(0.5f, c.index);
        EXPECT_EQ(model->meshes[0]->vertexExtrusion == 0.5f, c.first) << c.index;
        EXPECT_EQ(model->meshes[1]->vertexExtrusion == 0.5f, c.second) << c.index;
    }
    // Flags are the exception: an index past the table reaches none.
    model->SetMeshFlags(1, 1, 5);
    EXPECT_EQ(model->meshes[0]->GetFlag() | model->meshes[1]->GetFlag(), 0);
    EXPECT_EQ(model->GetMeshFlags(5), 0);
    model->SetMeshFlags(1, 1, -1);
    EXPECT_EQ(model->GetMeshFlags(0), 1);
    EXPECT_EQ(model->GetMeshFlags(1), 1);
    model->SetMeshFlags(0, 1, 1);
    EXPECT_EQ(model->GetMeshFlags(0), 1);
    EXPECT_EQ(model->GetMeshFlags(1), 0);
}

TEST_F(TwoMeshes, AMaterialIndexInRangeReachesThatMaterialOfEachPickedMesh) {
    auto blends = [&] {
        std::string s;
        for (int m = 0; m < 2; m++)
            for (int i = 0; i < 2; i++) s += std::to_string(material(m, i)->stateBlock.blend);
        return s;
    };
    model->SetBlendMode(0, -1, -1);
    model->SetBlendMode(3, 0, 0);
    EXPECT_EQ(blends(), "3000");
    model->SetBlendMode(4, 0, -1);
    EXPECT_EQ(blends(), "4400");
    model->SetBlendMode(5, -1, 1);
    EXPECT_EQ(blends(), "4505");
    model->SetBlendMode(6, 1, 7);
    EXPECT_EQ(blends(), "4566");
    // The other material operations take the same road.
    model->SetZWrite(0, 1, 0);
    EXPECT_EQ(material(1, 0)->stateBlock.zWrite, 0);
    EXPECT_NE(material(0, 0)->stateBlock.zWrite, 0);
    model->SetDrawEditFlag(1, -1, -1);
    for (int m = 0; m < 2; m++)
        for (int i = 0; i < 2; i++) EXPECT_EQ(material(m, i)->drawEditFlag, 1);
    model->SetAlpha(0.25f, 1, 1);
    EXPECT_EQ(material(1, 1)->material.Diffuse.a, 0.25f);
    EXPECT_EQ(material(1, 0)->material.Diffuse.a, 1.0f);
}

// The parameter flags alone cannot tell every kind apart (2 and 5, 3 and 4 declare the same groups): the vertex
// program the device draws with, chosen by the lighting and coordinate options, tells them.
TEST_F(TwoMeshes, EachKindOfDrawingAddsItsOptionsToTheMeshesOwnVertexKind) {
    const uint32_t kinds[] = {0x208, 0x808, 0x280, 0x880, 0x1080, 0x408};
    for (int32_t kind = 0; kind < 8; kind++) {
        uint32_t want = 0;
        CShader* made = VelaShaderFx::Create(ShaderOption::kStatic | (kind < 6 ? kinds[kind] : 0u), 0, 0, &want);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->effect, nullptr);
        const std::string twin = made->effect->vertex_twin();
        VelaShaderFx::Release(made);
        model->CreateShaders(kind, -1);
        for (int m = 0; m < 2; m++) {
            ASSERT_NE(model->meshes[m]->shader, nullptr) << kind;
            ASSERT_NE(model->meshes[m]->shader->effect, nullptr) << kind;
            EXPECT_EQ(model->meshes[m]->paramFlags, want) << kind;
            EXPECT_EQ(model->meshes[m]->shader->effect->vertex_twin(), twin) << kind;
        }
    }
    // An effect given to one mesh; none given changes nothing.
    uint32_t flags = 0;
    CShader* fx = VelaShaderFx::Create(ShaderOption::kStatic | ShaderOption::kUnlit, 0, 0, &flags);
    model->SetShader(fx, 1, flags);
    EXPECT_EQ(model->meshes[1]->shader, fx);
    EXPECT_NE(model->meshes[0]->shader, fx);
    model->SetShader(nullptr, -1, 0);
    EXPECT_EQ(model->meshes[1]->shader, fx);
    VelaShaderFx::Release(fx);
}

TEST_F(TwoMeshes, RenderSumsWhatTheMeshesDrawAndAddsItToTheFramesCount) {
    model->CreateShaders(0, -1);
    auto* dev = plat::gpu::as_null_device(Game3D::device);
    dev->clear_draws();
    const uint32_t before = Game3D::primitive3DCount;
    EXPECT_EQ(model->Render(), 4u);
    EXPECT_EQ(Game3D::primitive3DCount, before + 4);
    EXPECT_EQ(dev->draws().size(), 4u); // a draw for each material of each mesh
    model->SetMeshFlags(1, 1, 0);
    EXPECT_EQ(model->Render(), 2u);
    model->SetMeshFlags(1, 1, -1);
    EXPECT_EQ(model->Render(), 0u);
    EXPECT_EQ(Game3D::primitive3DCount, before + 6);
}

TEST_F(TwoMeshes, SearchesIgnoreCaseAndTypedQueriesHandOutAReference) {
    EXPECT_EQ(model->FindFrame("b"), 2);
    EXPECT_EQ(model->FindMesh("MESHB"), 1);
    EXPECT_EQ(model->FindAnimationSet("wave"), 1);
    EXPECT_EQ(model->FindFrame("Nowhere"), -1);
    EXPECT_TRUE(model->IsBoneMesh(7)); // no such mesh
    EXPECT_FALSE(model->IsBoneMesh(0));
    CBaseObject* got = nullptr;
    ASSERT_TRUE(model->GetChildOfTypeByName("meshb", ModelTypeId::BaseMesh, &got));
    EXPECT_EQ(got, model->meshes[1]);
    EXPECT_EQ(got->refCount, 2);
    got->Release();
    ASSERT_TRUE(model->GetChildOfType(1, ModelTypeId::Frame, &got));
    EXPECT_EQ(got, model->frames[1]);
    got->Release();
    EXPECT_FALSE(model->GetChildOfType(3, ModelTypeId::Frame, &got));
    EXPECT_FALSE(model->GetChildOfType(0, ModelTypeId::Material, &got));
    EXPECT_FALSE(model->GetChildOfTypeByName("Idle", ModelTypeId::AnimationSet, &got));
    EXPECT_EQ(model->GetRootFrame(), model->frames[0]);
}

TEST_F(TwoMeshes, TheEditMatrixIsTheModelsOwnCopyAndMorphTargetsNeedTwoMeshes) {
    CMatrix m;
    m.Identity();
    m.matrix[12] = 7.0f;
    model->SetMatrixEdit(&m);
    m.matrix[12] = 0.0f; // the caller's matrix may change: the model keeps its copy
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(model->meshes[i]->matrixEdit, &model->editMatrix);
        EXPECT_EQ(model->meshes[i]->matrixEdit->matrix[12], 7.0f);
    }
    model->SetMatrixEdit(nullptr);
    EXPECT_EQ(model->meshes[0]->matrixEdit, nullptr);

    CModel* other = from_text(two_meshes());
    ASSERT_NE(other, nullptr);
    model->SetMorphTarget(0, other, 2); // no mesh 2 there
    model->SetMorphTarget(-1, other, 0);
    model->SetMorphTarget(0, nullptr, 0);
    EXPECT_FALSE(model->meshes[0]->IsMorphMesh());
    model->SetMorphTarget(0, other, 1);
    EXPECT_TRUE(model->meshes[0]->IsMorphMesh());
    EXPECT_FALSE(model->meshes[1]->IsMorphMesh());
}

TEST_F(TwoMeshes, DeviceLossReachesTheMeshesThroughTheManager) {
    CVertexBuffer* vb = model->meshes[1]->vertexBuffer;
    ASSERT_NE(vb->buffer, nullptr);
    model_mgr->OnLostDevice();
    EXPECT_EQ(vb->buffer, nullptr);
    model_mgr->OnResetDevice();
    EXPECT_NE(vb->buffer, nullptr);
}

TEST_F(TwoMeshes, AModelHeldPastItsManagerIsCutLooseAndReleasedWhole) {
    model->AddRef(); // a hold beyond the fixture's: the manager's shutdown lets go of one
    DeleteModelMgr();
    EXPECT_EQ(model->manager, nullptr);
    EXPECT_EQ(model->refCount, 1);
    ASSERT_TRUE(CreateModelMgr()); // what the fixture's shutdown expects to find
    // Styles pass whole both ways.
    CStyle s;
    s.position[0] = 3.0f;
    model->SetStyle(s);
    CStyle back;
    model->GetStyle(back);
    EXPECT_EQ(back.position[0], 3.0f);
}

} // namespace
