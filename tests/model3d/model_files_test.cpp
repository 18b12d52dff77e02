// The demo models through the model manager, in every form the build writes: their frame, mesh and animation-set
// tables, the cube's texture found beside it, the debug log of a load, and the animations posing their frames at a
// key time and between keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/texture.hpp"
#include "model3d/material.hpp"
#include "model_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

constexpr const char* kForms[] = {"_txt.x", "_bin.x", "_bin64.x", "_tzip.x", "_bzip.x"};

::testing::AssertionResult near_matrix(const float* got, const std::vector<float>& want, float eps = 1e-5f) {
    for (int i = 0; i < 16; i++)
        if (std::fabs(got[i] - want[i]) > eps)
            return ::testing::AssertionFailure() << "entry " << i << " is " << got[i] << ", not " << want[i];
    return ::testing::AssertionSuccess();
}

TEST_F(ModelFiles, EveryFormOfTheDemoModelsLoadsWithTheTablesOfItsDescription) {
    for (const char* form : kForms) {
        SCOPED_TRACE(form);
        CModel* bar = load("models/bar" + std::string(form));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(table_names(bar->frames, bar->GetFrameCount()), (Names{"Root", "Bone0", "Bone1", "Body"}));
        EXPECT_EQ(table_names(bar->meshes, bar->GetMeshCount()), (Names{"Bar"}));
        EXPECT_EQ(table_names(bar->animationSets, bar->GetAnimationSetCount()), (Names{"Bend"}));
        EXPECT_TRUE(bar->IsBoneMesh(0));
        EXPECT_EQ(bar->GetAnimationLength(0), 100u);
        // The mesh of the table is the one its frame holds, and the model is named after its file.
        EXPECT_EQ(static_cast<CBaseFrame*>(bar->meshes[0]), bar->frames[3]->mesh);
        EXPECT_EQ(std::string(bar->name), "models/bar" + std::string(form));

        CModel* cube = load("models/cube" + std::string(form));
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(table_names(cube->frames, cube->GetFrameCount()), (Names{"Root", "Box"}));
        EXPECT_EQ(table_names(cube->meshes, cube->GetMeshCount()), (Names{"Cube"}));
        EXPECT_EQ(table_names(cube->animationSets, cube->GetAnimationSetCount()), (Names{"Turn"}));
        EXPECT_FALSE(cube->IsBoneMesh(0));
        EXPECT_EQ(cube->GetAnimationLength(0), 100u);
        // Red names the texture: it is found beside the model, and the material's colour turns white under it.
        CBaseMesh* mesh = cube->meshes[0];
        ASSERT_EQ(mesh->GetSubsetCount(), 2u);
        CMaterial* red = mesh->materials[0];
        ASSERT_NE(red->textures[0], nullptr);
        EXPECT_EQ(std::string(red->textures[0]->name), "models/cube_face.png");
        EXPECT_EQ(red->material.Diffuse.r, 1.0f);
        EXPECT_EQ(red->material.Diffuse.g, 1.0f);
        EXPECT_FLOAT_EQ(red->material.Ambient.g, 0.3f);
        EXPECT_EQ(mesh->materials[1]->textures[0], nullptr);
        EXPECT_FLOAT_EQ(mesh->materials[1]->material.Diffuse.g, 0.3f);
    }
    // Five cubes, one texture: the texture manager shares it.
    EXPECT_EQ(made[1]->meshes[0]->materials[0]->textures[0], made[3]->meshes[0]->materials[0]->textures[0]);
}

TEST_F(ModelFiles, TheDebugLogFollowsTheLoadToItsSuccess) {
    std::vector<std::string> lines;
    {
        DebugLog log(folder);
        ASSERT_NE(load("models/cube_bin.x"), nullptr);
        lines = log.lines();
    }
    EXPECT_TRUE(DebugLog::in_order(lines, {
                                              "VelaModelEx::CreateFromFile : [ models/cube_bin.x ] : {",
                                              "<--- メッシュのロード [ Cube ]",
                                              "Complete --->",
                                              "[ Root ]",
                                              "　[ Box ]",
                                              "　　[ Cube ]",
                                              "} : Load Textures : {",
                                              "CTexture::CreateFromFile : [ models/cube_face.png ] : ",
                                              "　MATERIAL [0] [0x",
                                              "} : Success!",
                                          }));
    {
        DebugLog log(folder);
        ASSERT_NE(load("models/bar_tzip.x"), nullptr);
        lines = log.lines();
    }
    EXPECT_TRUE(DebugLog::in_order(lines, {"VelaModelEx::CreateFromFile : [ models/bar_tzip.x ] : {",
                                           "<--- メッシュのロード [ Bar ]", "LoadMesh -> Bone [ 2 ]", "Complete --->",
                                           "} : Load Textures : {", "} : Success!"}));
    // A file that is not there: the log says so, and no model comes back.
    {
        DebugLog log(folder);
        EXPECT_EQ(load("models/none.x"), nullptr);
        lines = log.lines();
    }
    EXPECT_TRUE(DebugLog::in_order(
        lines, {"VelaModelEx::CreateFromFile : [ models/none.x ] : {", "} : ファイルが読み込めませんでした"}));
    for (const std::string& l : lines) EXPECT_EQ(l.find("Success!"), std::string::npos) << l;
}

TEST_F(ModelFiles, AnimateAtAKeyTimePosesTheBoneAndBetweenKeysTurnsItPartWay) {
    CModel* bar = load("models/bar_bin.x");
    ASSERT_NE(bar, nullptr);
    CFrame* bone1 = bar->frames[bar->FindFrame("bone1")];
    CMatrix identity;
    identity.Identity();
    // Loaded at time 0: the rest pose, one unit along x.
    EXPECT_TRUE(near_matrix(bone1->worldMatrix.matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}));
    // The key at 100 turns the bone a quarter about z: its x axis stands up.
    bar->Animate(100.0f, 100.0f, AnimationTable::kLinear);
    bar->UpdateMatrix(&identity);
    EXPECT_TRUE(near_matrix(bone1->worldMatrix.matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}));
    // Halfway, an eighth.
    const float h = std::sqrt(0.5f);
    bar->Animate(50.0f, 50.0f, AnimationTable::kLinear);
    bar->UpdateMatrix(&identity);
    EXPECT_TRUE(near_matrix(bone1->worldMatrix.matrix, {h, h, 0, 0, -h, h, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}));
    // The model's placement carries the bone along.
    CMatrix placed;
    placed.Identity();
    placed.matrix[12] = -3.0f;
    bar->Animate(100.0f, 100.0f, AnimationTable::kLinear);
    bar->UpdateMatrix(&placed);
    EXPECT_TRUE(near_matrix(bone1->worldMatrix.matrix, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1}));

    // The cube's matrix keys: whole matrices, taken apart and put together again.
    CModel* cube = load("models/cube_bin64.x");
    ASSERT_NE(cube, nullptr);
    CFrame* box = cube->frames[cube->FindFrame("Box")];
    cube->Animate(100.0f, 100.0f, AnimationTable::kLinear);
    cube->UpdateMatrix(&identity);
    EXPECT_TRUE(near_matrix(box->worldMatrix.matrix, {h, 0, -h, 0, 0, 1, 0, 0, h, 0, h, 0, 0, 0.5f, 0, 1}));
    cube->Animate(50.0f, 50.0f, AnimationTable::kLinear);
    cube->UpdateMatrix(&identity);
    const float c = std::cos(float(M_PI) / 8), s = std::sin(float(M_PI) / 8);
    EXPECT_TRUE(near_matrix(box->worldMatrix.matrix, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0.25f, 0, 1}));
}

} // namespace
