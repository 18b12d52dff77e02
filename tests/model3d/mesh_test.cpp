// The static mesh on the recording device: the demo cube draws as one indexed draw a material, hides, skips a range
// set to no material, reaches one material or all of them by index; its segment test finds the front face, counts a
// hit at the segment's very end, and finds nothing along a segment of no length; a flat mesh gets a thin box; a
// morph target changes the vertex kind; a mesh past 65,535 vertices is refused with a log line.
#include <gtest/gtest.h>

#include <cmath>

#include "../gfx/engine_fixture.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/null_device.hpp"
#include "x_meshes.hpp"

namespace {

namespace gpu = plat::gpu;

struct StaticMesh : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        std::fill(std::begin(CollisionMath::frustum), std::end(CollisionMath::frustum), 0.0f); // all inside
        cube = mesh_from_model("cube_bin.x");
        ASSERT_NE(cube, nullptr);
        fx = VelaShaderFx::Create(ShaderOption::kStatic | ShaderOption::kUnlit, 0, 0, &flags);
        ASSERT_NE(fx, nullptr);
        cube->SetShader(fx, flags);
        place(0.0f);
    }
    void TearDown() override {
        VelaShaderFx::Release(fx);
        if (cube) cube->Release();
        EngineFixture::TearDown();
    }
    void place(float z) {
        CMatrix parent, model;
        parent.Identity();
        model.Identity();
        parent.matrix[14] = z;
        cube->UpdateMatrix(&parent, &model);
    }
    std::vector<gpu::DrawRecord> draws() {
        gpu::NullDevice* dev = gpu::as_null_device(Game3D::device);
        return dev ? dev->draws() : std::vector<gpu::DrawRecord>{};
    }
    uint32_t render() {
        gpu::as_null_device(Game3D::device)->clear_draws();
        return cube->Render();
    }
    CBaseMesh* cube = nullptr;
    CShader* fx = nullptr;
    uint32_t flags = 0;
};

TEST_F(StaticMesh, TheCubeDrawsAsOneIndexedDrawForEachMaterial) {
    auto* mesh = static_cast<CMesh*>(cube);
    EXPECT_FALSE(cube->IsBoneMesh());
    EXPECT_EQ(cube->vertexKind, 0u);
    EXPECT_EQ(cube->vertexBuffer->GetCount(), 24u);
    EXPECT_EQ(cube->indexBuffer->GetCount(), 36u);
    ASSERT_EQ(mesh->attributeCount, 2u);
    EXPECT_EQ(cube->GetSubsetCount(), 2u);
    EXPECT_EQ(render(), 12u);
    const std::vector<gpu::DrawRecord> d = draws();
    ASSERT_EQ(d.size(), 2u);
    for (uint32_t i = 0; i < 2; i++) {
        EXPECT_TRUE(d[i].indexed);
        EXPECT_EQ(d[i].start_index, 18 * i);
        EXPECT_EQ(d[i].indices.size(), 18u);
        EXPECT_EQ(d[i].min_index, 12 * i);
        EXPECT_EQ(d[i].vertex_count, 12u);
    }
    // Hidden by any flag, and shown again.
    cube->SetFlags(1, 1);
    EXPECT_EQ(render(), 0u);
    EXPECT_TRUE(draws().empty());
    cube->SetFlags(0, 0xFF);
    // A range given no material draws nothing; the other still does.
    cube->SetSubsetMaterial(0, 0xFFFFFFFFu);
    EXPECT_EQ(render(), 6u);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].start_index, 18u);
    // Without an effect nothing is drawn.
    cube->SetShader(nullptr, 0);
    EXPECT_EQ(render(), 0u);
}

TEST_F(StaticMesh, AMaterialIndexOutsideTheListReachesEveryMaterial) {
    struct Case {
        int32_t index;
        bool first, second;
    } cases[] = {{0, true, false}, {1, false, true}, {-1, true, true}, {2, true, true}, {99, true, true}};
    for (const Case& c : cases) {
        for (uint32_t m = 0; m < 2; m++) cube->materials[m]->SetAlpha(1.0f);
        cube->SetAlpha(0.25f, c.index);
        EXPECT_EQ(cube->materials[0]->material.Diffuse.a == 0.25f, c.first) << c.index;
        EXPECT_EQ(cube->materials[1]->material.Diffuse.a == 0.25f, c.second) << c.index;
    }
    cube->materials[0]->SetName("Red");
    cube->materials[1]->SetName("Blue");
    EXPECT_EQ(cube->FindMaterial("BLUE"), 1);
    EXPECT_EQ(cube->FindMaterial("green"), -1);
    CBaseObject* found = nullptr;
    ASSERT_TRUE(cube->GetChildOfTypeByName("red", ModelTypeId::Material, &found));
    EXPECT_EQ(found, cube->materials[0]);
    found->Release();
    EXPECT_FALSE(cube->GetChildOfType(0, ModelTypeId::Frame, &found));
}

TEST_F(StaticMesh, TheSegmentTestFindsTheFrontFace) {
    place(10.0f);
    const float from[3] = {0.3f, 0.1f, 0.0f}, to[3] = {0.3f, 0.1f, 20.0f};
    ASSERT_TRUE(cube->HitTest(from, to, nullptr, true));
    ASSERT_EQ(cube->GetHitCount(), 2u); // in at the front, out at the back
    float local[3], world[3], normal[3], worldNormal[3];
    bool front = false;
    for (uint32_t i = 0; i < 2; i++) {
        ASSERT_TRUE(cube->GetHit(i, local, world, normal, worldNormal));
        if (local[2] != -1.0f) continue;
        front = true;
        EXPECT_NEAR(local[0], 0.3f, 1e-5f);
        EXPECT_NEAR(world[2], 9.0f, 1e-5f);
        EXPECT_EQ(normal[2], -1.0f);
        EXPECT_EQ(worldNormal[2], -1.0f);
    }
    EXPECT_TRUE(front);
    // A segment that ends on the front face still hits it.
    const float onFace[3] = {0.3f, 0.1f, 9.0f};
    EXPECT_TRUE(cube->HitTest(from, onFace, nullptr, false));
    EXPECT_EQ(cube->GetHitCount(), 1u);
    // Beside the cube nothing is hit, and the buffer is empty again.
    const float besideFrom[3] = {3.0f, 0.0f, 0.0f}, besideTo[3] = {3.0f, 0.0f, 20.0f};
    EXPECT_FALSE(cube->HitTest(besideFrom, besideTo, nullptr, true));
    EXPECT_EQ(cube->GetHitCount(), 0u);
    // A segment of no length inside a face crosses nothing (and divides by nothing).
    const float point[3] = {0.3f, 0.1f, 9.0f};
    EXPECT_FALSE(cube->HitTest(point, point, nullptr, true));
    EXPECT_EQ(cube->GetHitCount(), 0u);
}

TEST_F(StaticMesh, AFlatMeshGetsABoxAThousandthEachSide) {
    CBaseMesh* flat = mesh_from_text("xof 0303txt 0032\nMesh { 4; 0;0;0;, 2;0;0;, 2;1;0;, 0;1;0;; 1; 4; 0,3,2,1;; "
                                     "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n");
    ASSERT_NE(flat, nullptr);
    float lo[3], hi[3], centre[3], radius;
    flat->GetBoundingBox(lo, hi, nullptr);
    flat->GetBoundingSphere(centre, &radius);
    EXPECT_FLOAT_EQ(lo[2], -0.001f);
    EXPECT_FLOAT_EQ(hi[2], 0.001f);
    EXPECT_EQ(lo[0], 0.0f);
    EXPECT_EQ(hi[1], 1.0f);
    EXPECT_FLOAT_EQ(centre[0], 1.0f);
    EXPECT_FLOAT_EQ(radius, std::sqrt(1.25f));
    // The file gave no normals: the mesh's own are the faces' (pointing to -z, towards the viewer).
    EXPECT_FLOAT_EQ(flat->vertexBuffer->GetVertices()[0].normal[2], -1.0f);
    flat->Release();
}

TEST_F(StaticMesh, AMorphTargetOfTheSameVertexCountMakesAMorphMesh) {
    CBaseMesh* other = mesh_from_model("cube_txt.x");
    CBaseMesh* bar = mesh_from_model("bar_txt.x");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(bar, nullptr);
    other->vertexBuffer->GetVertices()[5].position[0] = 7.0f;
    cube->SetMorphTarget(bar); // 32 vertices against 24: nothing
    EXPECT_EQ(cube->vertexKind, 0u);
    EXPECT_FALSE(cube->IsMorphMesh());
    cube->SetMorphTarget(other);
    EXPECT_EQ(cube->vertexKind, 1u);
    EXPECT_TRUE(cube->IsMorphMesh());
    EXPECT_EQ(cube->vertexBuffer->GetVertices()[5].position2[0], 7.0f);
    other->vertexBuffer->GetVertices()[5].position[0] = 8.0f;
    cube->SetMorphTarget(other); // again: the second set refreshed, still kind 1
    EXPECT_EQ(cube->vertexKind, 1u);
    EXPECT_EQ(cube->vertexBuffer->GetVertices()[5].position2[0], 8.0f);
    other->Release();
    bar->Release();
}

TEST_F(StaticMesh, AMeshPastSixtyFiveThousandVerticesIsRefused) {
    std::string text = "xof 0303txt 0032\nMesh {\n70000;\n";
    for (uint32_t v = 0; v < 70000; v++) text += std::to_string(v / 2) + ";" + std::to_string(v % 2) + ";0;,";
    text.back() = ';';
    text += "69998;";
    for (uint32_t f = 0; f < 69998; f++)
        text += "3;" + std::to_string(f) + "," + std::to_string(f + 1) + "," + std::to_string(f + 2) + ";,";
    text.back() = ';';
    text += "}\n";
    EXPECT_EQ(mesh_from_text(text), nullptr);
}

} // namespace
