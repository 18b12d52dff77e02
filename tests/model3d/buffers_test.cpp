// Mesh vertex and index buffers on the recording device: each kind's layout and declaration, the pool chosen from
// the device's abilities, the memory copy through a device loss, and the logged failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../gfx/engine_fixture.hpp"
#include "game_folder.hpp"
#include "gfx/device_caps_layout.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"

namespace {

namespace gpu = plat::gpu;

// Gives each test the same starting device: hardware vertex processing with vertex shader 3.0.
// Game3D::caps is shared by the whole program, so the tests edit it in place and TearDown puts the
// saved bytes back.
struct Buffers : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // The copy has to be taken before hardware() writes to the block, or TearDown would
        // restore the test's own values.
        std::memcpy(saved_caps, Game3D::caps, sizeof(saved_caps));
        hardware(true, 3);
    }
    void TearDown() override {
        std::memcpy(Game3D::caps, saved_caps, sizeof(saved_caps));
        EngineFixture::TearDown();
    }
    static void hardware(bool on, uint32_t vsMajor) {
        // The whole byte is written, not one bit, so the other flags in it are cleared until the
        // block is restored.
        Game3D::caps[OFF_CAPS_DEVCAPS_FLAGS + 1] = on ? 1 : 0;
        plat::wr_u32(Game3D::caps, OFF_CAPS_VS_VERSION, gpu::shader_version(vsMajor, 0));
    }
    // Three records whose every field differs from the others'.
    static CVertexBuffer* three() {
        // The caller owns the buffer and ends it with Release.
        auto* vb = new CVertexBuffer(3);
        for (uint32_t i = 0; i < 3; i++) {
            MeshVertex& v = vb->GetVertices()[i];
            for (int k = 0; k < 3; k++) {
                // The hundreds give the record and the tens the field, so a misplaced field shows
                // in the packed bytes: weights[1] of record 2 is 241. All these values are exact
                // as floats and can be compared without a tolerance.
                v.position[k] = 100.0f * i + k;
                v.normal[k] = 100.0f * i + 10 + k;
                v.position2[k] = 100.0f * i + 20 + k;
                v.normal2[k] = 100.0f * i + 30 + k;
                v.weights[k] = 100.0f * i + 40 + k;
            }
            for (int k = 0; k < 4; k++) v.indices[k] = static_cast<uint8_t>(10 * i + k);
            v.colour = 0xFF102030u + i;
            v.uv[0] = 0.25f * i;
            v.uv[1] = 0.5f + i;
        }
        return vb;
    }
    uint8_t saved_caps[184];
};

// What each kind's vertex holds, field by field, as the record's offsets (position 0, normal 12, second position
// 24, second normal 36, weights 48, indices 60, colour 64, uv 68) and byte counts.
struct KindLayout {
    uint32_t kind, stride;
    // Pairs of record offset and byte count, in the order the device vertex holds them. The list
    // runs parallel to elements: the declaration test finds the offset of element j by adding up
    // the counts before it.
    std::vector<std::pair<uint32_t, uint32_t>> fields;
    std::vector<std::vector<uint8_t>> elements; // type, usage, usage index
};

const std::vector<KindLayout>& kinds() {
    using F = std::vector<std::pair<uint32_t, uint32_t>>;
    // The second position and normal differ from the first only in usage index. The weights change
    // type with their number, 0, 1 and 2 for 4, 8 and 12 bytes, while indices and colour share a
    // type and are told apart by usage.
    const std::vector<uint8_t> P{2, 0, 0}, N{2, 3, 0}, P2{2, 0, 1}, N2{2, 3, 1}, W1{0, 1, 0}, W2{1, 1, 0}, W3{2, 1, 0},
        I{4, 2, 0}, C{4, 10, 0}, T{1, 5, 0};
    // Kinds 2 to 4 add one to three weights and the indices to kind 0, and kinds 5 to 7 do the
    // same to kind 1. The stride is the sum of the counts: kind 5 has 4 x 12 + 4 + 4 + 4 + 8 = 68.
    static const std::vector<KindLayout> k = {
        {0, 36, F{{0, 12}, {12, 12}, {64, 4}, {68, 8}}, {P, N, C, T}},
        {1, 60, F{{0, 12}, {12, 12}, {24, 12}, {36, 12}, {64, 4}, {68, 8}}, {P, N, P2, N2, C, T}},
        {2, 44, F{{0, 12}, {12, 12}, {48, 4}, {60, 4}, {64, 4}, {68, 8}}, {P, N, W1, I, C, T}},
        {3, 48, F{{0, 12}, {12, 12}, {48, 8}, {60, 4}, {64, 4}, {68, 8}}, {P, N, W2, I, C, T}},
        {4, 52, F{{0, 12}, {12, 12}, {48, 12}, {60, 4}, {64, 4}, {68, 8}}, {P, N, W3, I, C, T}},
        {5,
         68,
         F{{0, 12}, {12, 12}, {24, 12}, {36, 12}, {48, 4}, {60, 4}, {64, 4}, {68, 8}},
         {P, N, P2, N2, W1, I, C, T}},
        {6,
         72,
         F{{0, 12}, {12, 12}, {24, 12}, {36, 12}, {48, 8}, {60, 4}, {64, 4}, {68, 8}},
         {P, N, P2, N2, W2, I, C, T}},
        {7,
         76,
         F{{0, 12}, {12, 12}, {24, 12}, {36, 12}, {48, 12}, {60, 4}, {64, 4}, {68, 8}},
         {P, N, P2, N2, W3, I, C, T}},
    };
    return k;
}

TEST_F(Buffers, EachKindPacksItsFieldsTightlyAndDeclaresThem) {
    CVertexBuffer* vb = three();
    for (const KindLayout& k : kinds()) {
        // One object goes through all the kinds, so each Create must also replace the buffer and
        // declaration of the kind before.
        ASSERT_TRUE(vb->Create(2, 0, k.kind)) << k.kind;
        ASSERT_NE(vb->buffer, nullptr);
        EXPECT_EQ(vb->buffer->desc.Size, 3 * k.stride) << k.kind; // kind 0: 108, kind 7: 228
        // The device bytes are the record's fields in the kind's order.
        std::vector<uint8_t> want;
        // For kind 0 this takes bytes 0 to 23 and 64 to 75 of each record, 36 in all, and skips
        // the second position and normal, the weights and the indices.
        for (uint32_t i = 0; i < 3; i++) {
            const auto* record = reinterpret_cast<const uint8_t*>(&vb->GetVertices()[i]);
            for (auto [from, bytes] : k.fields) want.insert(want.end(), record + from, record + from + bytes);
        }
        EXPECT_EQ(vb->buffer->mem, want) << k.kind;
        ASSERT_NE(vb->declaration, nullptr);
        const std::vector<gpu::VertexElement>& e = vb->declaration->elements;
        // The sizes match only if the stored list has no closing end element.
        ASSERT_EQ(e.size(), k.elements.size()) << k.kind;
        // The running sum allows no gaps: kind 2 has its elements at 0, 12, 24, 28, 32 and 36.
        uint32_t offset = 0;
        for (size_t j = 0; j < e.size(); j++) {
            EXPECT_EQ(e[j].Stream, 0);
            EXPECT_EQ(e[j].Offset, offset) << k.kind << " " << j;
            EXPECT_EQ((std::vector<uint8_t>{e[j].Type, e[j].Usage, e[j].UsageIndex}), k.elements[j]) << k.kind << j;
            offset += k.fields[j].second;
        }
    }
    // Kind 2 keeps the first weight alone, kind 4 all three.
    vb->Create(2, 0, 2);
    // Position and normal take the first 24 bytes, so record 0's first weight, 40, is at 24 and
    // its third, 42, at 32.
    EXPECT_EQ(plat::rd_f32(vb->buffer->mem.data(), 24), 40.0f);
    EXPECT_EQ(vb->buffer->mem[28], 0); // the index bytes follow at once
    vb->Create(2, 0, 4);
    EXPECT_EQ(plat::rd_f32(vb->buffer->mem.data(), 32), 42.0f);
    // A kind the meshes do not have makes nothing.
    EXPECT_FALSE(vb->Create(2, 0, 8));
    // The kind 4 buffer made just before must not outlive the refused call.
    EXPECT_EQ(vb->buffer, nullptr);
    vb->Release();
}

TEST_F(Buffers, ThePoolFollowsWhetherTheDeviceRunsTheShaderVersion) {
    // The device needs both the hardware flag and a high enough version. A 2.0 device asked for
    // 3.0 falls back to system memory, and so does one without the flag, even for 1.1.
    struct Case {
        bool hardware;
        uint32_t deviceMajor;
        uint16_t major, minor;
        gpu::Pool pool;
        uint32_t usage;
    } cases[] = {
        {true, 3, 2, 0, gpu::POOL_DEFAULT, gpu::USAGE_WRITEONLY | gpu::USAGE_DYNAMIC},
        {true, 3, 3, 0, gpu::POOL_DEFAULT, gpu::USAGE_WRITEONLY | gpu::USAGE_DYNAMIC},
        {true, 2, 3, 0, gpu::POOL_SYSTEMMEM, gpu::USAGE_WRITEONLY | gpu::USAGE_SOFTWAREPROCESSING},
        {false, 3, 1, 1, gpu::POOL_SYSTEMMEM, gpu::USAGE_WRITEONLY | gpu::USAGE_SOFTWAREPROCESSING},
    };
    CVertexBuffer* vb = three();
    auto* ib = new CMeshIndex(3);
    for (const Case& c : cases) {
        // The pool is chosen inside Create, so the abilities must be set first.
        hardware(c.hardware, c.deviceMajor);
        ASSERT_TRUE(vb->Create(c.major, c.minor, 0));
        ASSERT_TRUE(ib->Create(c.major, c.minor));
        EXPECT_EQ(vb->buffer->desc.Pool, c.pool);
        EXPECT_EQ(vb->buffer->desc.Usage, c.usage);
        EXPECT_EQ(vb->buffer->desc.FVF, 0u);
        EXPECT_EQ(ib->buffer->pool, c.pool);
        // Only the pool of an index buffer follows the device; its usage is the same in all four
        // cases.
        EXPECT_EQ(ib->buffer->usage, gpu::USAGE_WRITEONLY);
        EXPECT_EQ(ib->buffer->format, gpu::FMT_INDEX16);
    }
    vb->Release();
    ib->Release();
}

TEST_F(Buffers, ALostDeviceKeepsTheMemoryCopyAndTheResetRebuildsTheSameBytes) {
    CVertexBuffer* vb = three();
    auto* ib = new CMeshIndex(6);
    for (uint16_t i = 0; i < 6; i++) ib->GetIndices()[i] = static_cast<uint16_t>(5 - i);
    ASSERT_TRUE(vb->Create(2, 0, 5));
    ASSERT_TRUE(ib->Create(2, 0));
    // These are copies by value, because the loss drops the buffers they come from.
    const std::vector<uint8_t> vbytes = vb->buffer->mem, ibytes = ib->buffer->mem;
    EXPECT_EQ(plat::rd_u16(ibytes.data(), 0), 5);
    vb->OnLostDevice();
    ib->OnLostDevice();
    EXPECT_EQ(vb->buffer, nullptr);
    EXPECT_EQ(vb->declaration, nullptr);
    EXPECT_EQ(ib->buffer, nullptr);
    EXPECT_EQ(vb->GetCount(), 3u);
    EXPECT_EQ(vb->GetVertices()[2].position[0], 200.0f);
    EXPECT_EQ(ib->GetIndices()[5], 0);
    // The reset is given no kind or version, so the object must remember those of its last Create.
    vb->OnResetDevice();
    ib->OnResetDevice();
    ASSERT_NE(vb->buffer, nullptr);
    EXPECT_EQ(vb->vertexKind, 5u);
    EXPECT_EQ(vb->buffer->mem, vbytes);
    EXPECT_EQ(vb->declaration->elements.size(), 8u);
    EXPECT_EQ(ib->buffer->mem, ibytes);
    vb->Release();
    ib->Release();
}

TEST_F(Buffers, EachFailingStepIsLoggedAndLeavesNoDeviceObject) {
    TempGameFolder g;
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    CVertexBuffer* vb = three();
    auto* ib = new CMeshIndex(3);
    // The number picks which creation from now on is refused: 1 the next, 2 the one after it, 0
    // none.
    gpu::refuse_buffer_creation(Game3D::device, 1); // the vertex buffer
    EXPECT_FALSE(vb->Create(2, 0, 0));
    EXPECT_EQ(vb->buffer, nullptr);
    gpu::refuse_buffer_creation(Game3D::device, 2); // its declaration
    EXPECT_FALSE(vb->Create(2, 0, 0));
    // The vertex buffer had already been made when its declaration failed, so Create must give it
    // up again.
    EXPECT_EQ(vb->buffer, nullptr);
    EXPECT_EQ(vb->declaration, nullptr);
    gpu::refuse_buffer_creation(Game3D::device, 1);
    EXPECT_FALSE(ib->Create(2, 0));
    EXPECT_EQ(ib->buffer, nullptr);
    // Refusals are switched off so that the empty buffer fails by its own count.
    gpu::refuse_buffer_creation(Game3D::device, 0);
    auto* none = new CVertexBuffer(0); // no vertices: no buffer to make
    EXPECT_FALSE(none->Create(2, 0, 0));
    for (CBaseObject* o : std::initializer_list<CBaseObject*>{vb, ib, none}) o->Release();
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    std::vector<unsigned char> bytes = g.read("engine.html");
    const std::string html(bytes.begin(), bytes.end());
    // The messages say in Japanese that making the vertex buffer, the vertex shader declaration
    // and the index buffer failed. Only the text up to the bracket is compared.
    for (const char* line :
         {"頂点バッファの生成に失敗 [ ", "頂点シェーダ宣言の生成に失敗 [ ", "インデックスバッファの生成に失敗 [ "})
        EXPECT_NE(html.find(line), std::string::npos) << line;
}

TEST_F(Buffers, AHugeCountGetsNoRecordsRatherThanAShortBlock) {
    // At 76 bytes a record this is about 163 GB, far past what a 32-bit size can hold. The count
    // must drop to 0 along with the records, or loops over it would run through a null pointer.
    auto* vb = new CVertexBuffer(0x7FFFFFFFu); // more bytes than one block can have
    EXPECT_EQ(vb->GetCount(), 0u);
    EXPECT_EQ(vb->GetVertices(), nullptr);
    vb->Release();
    // Two bytes an index make 8,589,934,590 bytes, which also overflows 32 bits.
    auto* ib = new CMeshIndex(0xFFFFFFFFu);
    EXPECT_EQ(ib->GetCount(), 0u);
    ib->Release();
}

} // namespace
