// The engine tables from start to shutdown: their sizes, release rules, the current camera on the device, and the
// grid meshes' buffers through a device loss.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../gfx/engine_fixture.hpp"
#include "game_folder.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/texture.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/model_tables.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;

// Drives the tables through their static functions and writes slots straight into their public
// arrays, so a release rule can be tried on a slot holding just what the test put there. The
// tables, the preset capacities and the current camera are static and outlive a test: whoever
// starts a table releases it, puts its preset back to 0 and the current camera back to -1. The
// later tests run on the engine fixture, since transforms and grid buffers need a device. There a
// slot is filled in memory first, and a device reset then builds its buffers from those copies.
TEST(EngineTables, StartMakesTheFourTablesAndTheManagerAndShutdownFreesThem) {
    ASSERT_TRUE(AnimationTable::Initialize());
    ASSERT_TRUE(CameraTable::Initialize());
    ASSERT_TRUE(ModelTable::Initialize());
    ASSERT_TRUE(GridMeshTable::Initialize());
    ASSERT_TRUE(CreateModelMgr());
    EXPECT_NE(AnimationTable::table, nullptr);
    EXPECT_NE(model_mgr, nullptr);
    // No capacity is preset here, so the loop counts on a default camera table of at least 32
    // slots, each of them reset by the start and not merely zeroed: a zeroed style would have
    // scale 0.
    for (uint32_t i = 0; i < 32; i++) {
        EXPECT_EQ(CameraTable::table[i].used, 0);
        EXPECT_EQ(CameraTable::table[i].view.matrix[5], 1.0f); // identity
        EXPECT_EQ(CameraTable::table[i].style.scale[0], 1.0f); // a reset style
    }
    EXPECT_EQ(CollisionMath::transform.matrix[0], 1.0f);
    // A start that stopped before its shutdown leaves its tables to the next start, which lets them go first.
    AnimationTable::Create(3);
    ASSERT_TRUE(AnimationTable::Initialize());
    EXPECT_EQ(AnimationTable::table[0].used, 0);
    // Live tracks and held slots at shutdown go too (ASan reports anything left).
    AnimationTable::Create(3);
    // In use, with five holders and a scratch block. ReleaseModel would drop one holder and keep
    // the block, but the table's shutdown must free it whatever the count says; the grid slot
    // below has three holders for the same reason.
    ModelTable::table[63] = {1, 5, nullptr, nullptr, EngineAlloc(16)};
    GridMeshTable::table[2].used = 1;
    GridMeshTable::table[2].refCount = 3;
    GridMeshTable::table[2].scratch = EngineAlloc(8);

    GridMeshTable::Release();
    DeleteModelMgr();
    ModelTable::Release();
    CameraTable::Release();
    AnimationTable::Release();
    EXPECT_EQ(AnimationTable::table, nullptr);
    EXPECT_EQ(CameraTable::table, nullptr);
    EXPECT_EQ(ModelTable::table, nullptr);
    EXPECT_EQ(GridMeshTable::table, nullptr);
    EXPECT_EQ(model_mgr, nullptr);
    // Releasing again, or without a start, does nothing.
    GridMeshTable::Release();
    ModelTable::Release();
    CameraTable::Release();
    AnimationTable::Release();
    // With the table pointers null, applying the camera and both device callbacks must return
    // before they reach for a slot.
    CameraTable::ApplyCurrent();
    GridMeshTable::OnLostDevice();
    GridMeshTable::OnResetDevice();
}

// Pairs each start function with the preset that sizes its table, so both ways to fail are tried
// on each: a size too large to allocate, and an ordinary size whose allocation is refused.
TEST(EngineTables, EachTableFailsWhenItsMemoryIsRefused) {
    struct Case {
        uint32_t* preset;
        bool (*init)();
    } cases[] = {{&AnimationTable::capacity, AnimationTable::Initialize},
                 {&CameraTable::cameraCapacity, CameraTable::Initialize},
                 {&ModelTable::modelCapacity, ModelTable::Initialize},
                 {&GridMeshTable::gridCapacity, GridMeshTable::Initialize}};
    for (const Case& c : cases) {
        *c.preset = 0xFFFFFFFFu; // more than one heap block can be
        EXPECT_FALSE(c.init());
        *c.preset = 0;
        // The preset is back at 0 by now, so the default size would fit and the refused first
        // allocation alone makes the start fail. Passing 0 afterwards lifts the refusal, which
        // would otherwise hit the next table.
        engine_alloc_fail_at(1);
        EXPECT_FALSE(c.init());
        engine_alloc_fail_at(0);
    }
    // The manager has a refusal switch of its own. It must be turned off again, or later tests
    // could not create a manager.
    model_mgr_refuse(true);
    EXPECT_FALSE(CreateModelMgr());
    EXPECT_EQ(model_mgr, nullptr);
    model_mgr_refuse(false);
}

TEST(EngineTables, ModelSlotsGoAtTheirLastHolderAndAllAtShutdown) {
    // Four slots make 0 to 3 the valid indices, so 4 below is the first one past the end. The
    // preset can go back to 0 right after the start because the table keeps the size it was made
    // with.
    ModelTable::modelCapacity = 4;
    ASSERT_TRUE(ModelTable::Initialize());
    ModelTable::modelCapacity = 0;
    ModelTable::table[1] = {1, 2, nullptr, nullptr, EngineAlloc(32)};
    EXPECT_FALSE(ModelTable::ReleaseModel(-1));
    EXPECT_FALSE(ModelTable::ReleaseModel(0)); // free
    EXPECT_FALSE(ModelTable::ReleaseModel(4)); // past the table
    // Two holders: the first release returns true and leaves the slot in use, the second returns
    // true and frees the scratch block, and a third finds the slot free and returns false. Grid
    // meshes differ, as their release returns false while a holder remains.
    EXPECT_TRUE(ModelTable::ReleaseModel(1));
    EXPECT_EQ(ModelTable::table[1].used, 1);
    EXPECT_TRUE(ModelTable::ReleaseModel(1));
    EXPECT_EQ(ModelTable::table[1].used, 0);
    EXPECT_EQ(ModelTable::table[1].scratch, nullptr);
    EXPECT_FALSE(ModelTable::ReleaseModel(1));
    ModelTable::Release();
}

TEST(EngineTables, CamerasDropOneHolderAtShutdownAndReleaseCameraClearsASlot) {
    CameraTable::cameraCapacity = 3;
    ASSERT_TRUE(CameraTable::Initialize());
    CameraTable::cameraCapacity = 0;
    CameraSlot& held = CameraTable::table[0];
    held.used = 1;
    held.refCount = 2;
    held.view.matrix[12] = 9;
    CameraTable::ReleaseCamera(-1);
    CameraTable::ReleaseCamera(7); // past the table: nothing
    CameraTable::table[1].used = 1;
    CameraTable::table[1].position[0] = 4;
    CameraTable::table[1].style.scale[0] = 3;
    // No holder count was set for this slot, yet it is cleared at once. Clearing means back to the
    // reset state: position 0, but style scale 1.
    CameraTable::ReleaseCamera(1);
    EXPECT_EQ(CameraTable::table[1].used, 0);
    EXPECT_EQ(CameraTable::table[1].position[0], 0);
    EXPECT_EQ(CameraTable::table[1].style.scale[0], 1);
    CameraTable::Release(); // one holder of two dropped: frees only the array (no leak either way)
    EXPECT_EQ(CameraTable::table, nullptr);
}

using DeviceTables = EngineFixture;

TEST_F(DeviceTables, ApplyingNoCameraChangesNoTransformAndACameraReachesDeviceSharedStateAndFrustum) {
    ASSERT_TRUE(CameraTable::Initialize());
    gpu::Matrix before{}, after{};
    Game3D::device->GetTransform(gpu::TS_VIEW, &before);
    // An index of -1 means no current camera. The view on the device must then stay the same bit
    // for bit, hence the comparison of raw bytes.
    CameraTable::current = -1;
    CameraTable::ApplyCurrent();
    Game3D::device->GetTransform(gpu::TS_VIEW, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);

    CameraSlot& cam = CameraTable::table[5];
    cam.used = 1;
    cam.refCount = 1;
    cam.position[2] = -10;
    cam.view.matrix[14] = 10; // the world moved 10 away from a camera at z = -10
    const float n = 1, f = 100;
    // A left-handed projection for row vectors. With n = 1 and f = 100 the depth terms are 100/99
    // and -100/99: z = 1 gives depth 0 with w = 1, and z = 100 gives depth 100 with w = 100, which
    // divides to 1.
    const float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0};
    std::memcpy(cam.projection.matrix, proj, sizeof(proj));
    // Row vectors need the view on the left, so that a point enters camera space before it is
    // projected. The slot stores this product beside its two factors, so a test that fills a slot
    // by hand must fill it too.
    gpu::matrix_multiply(cam.viewProjection.matrix, cam.view.matrix, cam.projection.matrix);
    CameraTable::current = 5;
    CameraTable::ApplyCurrent();
    Game3D::device->GetTransform(gpu::TS_VIEW, &after);
    // Row 3, column 2 is element 14 of the flat matrix set above; row 2, column 3 of the
    // projection below is element 11.
    EXPECT_EQ(after.m[3][2], 10.0f);
    Game3D::device->GetTransform(gpu::TS_PROJECTION, &after);
    EXPECT_EQ(after.m[2][3], 1.0f);
    EXPECT_EQ(CameraTable::currentPosition[2], -10.0f);
    float product[16];
    gpu::matrix_multiply(product, CameraTable::currentViewProjection.matrix, CameraTable::currentInverse.matrix);
    // A matrix times its inverse is the identity. Elements 0, 5, 10 and 15 form the diagonal of a
    // flat 4 x 4 matrix, which is what i % 5 == 0 picks.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5) << i;
    // The near corners lie on the camera's near plane at z = -9.
    EXPECT_NEAR(CollisionMath::frustum[2], -9.0f, 1e-4);
    // The frustum is shared and outlives the camera table, so it is zeroed here to leave later
    // tests nothing of this camera.
    std::memset(CollisionMath::frustum, 0, sizeof(CollisionMath::frustum));
    CameraTable::current = -1;
    CameraTable::Release();
}

// A grid mesh of 2 x 2 cells: one empty, three of a triangle each.
struct GridTables : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(GridMeshTable::Initialize());
        GridMeshSlot& s = slot();
        s.used = 1;
        s.refCount = 2;
        s.gridSize = 2;
        // A grid size of 2 gives 2 * 2 = 4 cells, stored row by row: cell (1, 0) is index 1 * 2 +
        // 0 = 2. Cell 0 is never written, so the fixture counts on EngineAlloc returning zeroed
        // memory. The blocks come from EngineAlloc because the table frees them itself.
        s.cells = static_cast<GridCell*>(EngineAlloc(4 * sizeof(GridCell)));
        for (int i = 1; i < 4; i++) {
            GridCell& c = s.cells[i];
            c.vertexCount = c.indexCount = 3;
            c.vertices = static_cast<GridVertex*>(EngineAlloc(3 * sizeof(GridVertex)));
            c.indices = static_cast<uint16_t*>(EngineAlloc(3 * sizeof(uint16_t)));
            for (uint16_t v = 0; v < 3; v++) {
                // x equals the vertex number, so a vertex read back from a buffer shows which one
                // it is. The third and fourth vectors are the ones the short form leaves out.
                c.vertices[v] = {{1.0f * v, 2, 3}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0xFF102030u, {0.5f, 0.25f}};
                c.indices[v] = v;
            }
        }
        // One tree per cell, of which the first alone is built. Its root has a child so that
        // freeing the slot has to go below the root.
        s.quadTrees = static_cast<GridQuadNode**>(EngineAlloc(4 * sizeof(GridQuadNode*)));
        s.quadTrees[0] = static_cast<GridQuadNode*>(EngineAlloc(sizeof(GridQuadNode)));
        s.quadTrees[0]->children[2] = static_cast<GridQuadNode*>(EngineAlloc(sizeof(GridQuadNode)));
    }
    void TearDown() override {
        std::memcpy(Game3D::caps, saved_caps, sizeof(saved_caps));
        // The slots go before the engine does, because their buffers were made on its device.
        GridMeshTable::Release();
        EngineFixture::TearDown();
    }
    static GridMeshSlot& slot() { return GridMeshTable::table[3]; }
    uint8_t saved_caps[sizeof(Game3D::caps)];
    // The constructor runs before SetUp, so the caps are saved before the engine starts and before
    // a test overwrites them.
    GridTables() { std::memcpy(saved_caps, Game3D::caps, sizeof(saved_caps)); }
};

// The device claims vertex shader 3.0. A mesh asking for major version 2 on capable hardware gets
// dynamic buffers in the default pool; one asking for 4, or a device without the hardware flag,
// gets system memory and software processing. The stride is 12 + 12 + 4 + 8 = 36 bytes, or 60 with
// two more vectors of 12 each.
TEST_F(GridTables, BuffersFollowTheDevicesAbilityAndTheVertexForm) {
    struct Case {
        bool hardware;
        uint16_t major;
        bool tangent;
        gpu::Pool pool;
        uint32_t vbUsage, stride;
    } cases[] = {
        {true, 2, false, gpu::POOL_DEFAULT, gpu::USAGE_WRITEONLY | gpu::USAGE_DYNAMIC, 36},
        {true, 2, true, gpu::POOL_DEFAULT, gpu::USAGE_WRITEONLY | gpu::USAGE_DYNAMIC, 60},
        {true, 4, false, gpu::POOL_SYSTEMMEM, gpu::USAGE_WRITEONLY | gpu::USAGE_SOFTWAREPROCESSING, 36},
        {false, 1, false, gpu::POOL_SYSTEMMEM, gpu::USAGE_WRITEONLY | gpu::USAGE_SOFTWAREPROCESSING, 36},
    };
    plat::wr_u32(Game3D::caps, OFF_CAPS_VS_VERSION, gpu::shader_version(3, 0));
    for (const Case& c : cases) {
        Game3D::caps[OFF_CAPS_DEVCAPS_FLAGS + 1] = c.hardware ? 1 : 0;
        slot().shaderMajor = c.major;
        slot().tangentFrame = c.tangent ? 1 : 0;
        // The loss drops the buffers of the previous case so that the reset makes them anew with
        // this case's pool and usage. The declaration survives a loss, so the reset must replace
        // it as well: the second case expects 6 elements where the first had 4.
        GridMeshTable::OnLostDevice();
        GridMeshTable::OnResetDevice();
        const GridCell& empty = slot().cells[0];
        EXPECT_EQ(empty.vertexBuffer, nullptr);
        EXPECT_EQ(empty.declaration, nullptr);
        const GridCell& cell = slot().cells[3];
        ASSERT_NE(cell.vertexBuffer, nullptr);
        EXPECT_EQ(cell.vertexBuffer->desc.Pool, c.pool);
        EXPECT_EQ(cell.vertexBuffer->desc.Usage, c.vbUsage);
        EXPECT_EQ(cell.vertexBuffer->desc.Size, 3 * c.stride);
        EXPECT_EQ(cell.indexBuffer->pool, c.pool);
        EXPECT_EQ(cell.indexBuffer->usage, c.vbUsage & ~gpu::USAGE_SOFTWAREPROCESSING);
        EXPECT_EQ(cell.declaration->elements.size(), c.tangent ? 6u : 4u);
        // The short form keeps position, normal, colour and texture coordinate.
        const uint8_t* v1 = cell.vertexBuffer->mem.data() + c.stride;
        EXPECT_EQ(plat::rd_f32(v1, 0), 1.0f);
        // Colour follows two vectors in the short form (24) and four in the long one (48). The
        // second texture coordinate lies 8 bytes further on, after the 4 bytes of colour and the
        // first coordinate.
        EXPECT_EQ(plat::rd_u32(v1, c.tangent ? 48 : 24), 0xFF102030u);
        EXPECT_EQ(plat::rd_f32(v1, c.tangent ? 56 : 32), 0.25f);
        EXPECT_EQ(plat::rd_u16(cell.indexBuffer->mem.data(), 4), 2);
    }
    // A loss drops the buffers and keeps the declaration and the memory copies.
    GridMeshTable::OnLostDevice();
    EXPECT_EQ(slot().cells[3].vertexBuffer, nullptr);
    EXPECT_EQ(slot().cells[3].indexBuffer, nullptr);
    EXPECT_NE(slot().cells[3].declaration, nullptr);
    EXPECT_EQ(slot().cells[3].vertices[2].position[0], 2.0f);
}

TEST_F(GridTables, ACellWhoseBufferCannotBeMadeIsLoggedAndTheOthersAreRebuilt) {
    TempGameFolder g;
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    // Creations per cell: declaration, vertex buffer, index buffer. The fifth is cell (1, 0)'s vertex buffer.
    gpu::refuse_buffer_creation(Game3D::device, 5);
    GridMeshTable::OnResetDevice();
    gpu::refuse_buffer_creation(Game3D::device, 0);
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    const GridCell* cells = slot().cells;
    EXPECT_NE(cells[1].indexBuffer, nullptr);
    // The declaration, the fourth creation, had succeeded. It is let go again when the vertex
    // buffer fails, so a cell ends up with its whole set or with nothing.
    EXPECT_EQ(cells[2].declaration, nullptr);
    EXPECT_EQ(cells[2].vertexBuffer, nullptr);
    EXPECT_EQ(cells[2].indexBuffer, nullptr);
    EXPECT_NE(cells[3].indexBuffer, nullptr);
    std::vector<unsigned char> bytes = g.read("engine.html");
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("頂点バッファの生成に失敗 (1,0) [ "), std::string::npos);
}

TEST_F(GridTables, ReleaseNeedsTheLastHolderButShutdownTakesEverySlot) {
    EXPECT_FALSE(GridMeshTable::ReleaseGridMesh(-1));
    EXPECT_FALSE(GridMeshTable::ReleaseGridMesh(0)); // free
    EXPECT_FALSE(GridMeshTable::ReleaseGridMesh(3)); // one of two holders left
    EXPECT_EQ(slot().used, 1);
    // Builds the device buffers first, so that the last release has them to free along with the
    // memory copies.
    GridMeshTable::OnResetDevice();
    // Its textures are let go with it.
    slot().materialCount = 1;
    slot().materials = static_cast<GridMaterial*>(EngineAlloc(sizeof(GridMaterial)));
    CTexture* t = texture_mgr->Create(8, 8, 12);
    ASSERT_NE(t, nullptr);
    // One reference for the test and one for the material slot. A count of 1 after the release
    // shows that the grid mesh gave back its own and no more.
    t->AddRef();
    slot().materials[0].textures[2] = t;
    EXPECT_TRUE(GridMeshTable::ReleaseGridMesh(3));
    EXPECT_EQ(slot().used, 0);
    EXPECT_EQ(slot().cells, nullptr);
    EXPECT_EQ(t->refCount, 1);
    t->Release();
}

} // namespace
