// The static mesh: loading, placing and drawing.
#include "model3d/static_mesh.hpp"

#include "gfx/game3d.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/xfile/mesh.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

// Loads a mesh as a table of attribute ranges and draws those ranges through the effect. LoadMesh
// has to succeed first, since it fills attributes and attributeCount, which SetSubsetMaterial
// edits and Render walks. After the parent moves, UpdateMatrix must run before Render, because
// Render culls by worldBox and hands worldMatrix to the effect. The table belongs to this object
// and is freed here.
CMesh::~CMesh() {
    EngineFree(attributes);
}

bool CMesh::LoadMesh(xf::Mesh* mesh, const std::shared_ptr<xf::SkinInfo>&, const uint32_t*) {
    if (!optimise(mesh)) return false;
    uint32_t count = 0;
    gpu::Result r = mesh->GetAttributeTable(nullptr, &count);
    if (gpu::failed(r)) {
        LogRed("属性テーブルのサイズの取得に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    EngineFree(attributes);
    // The count drops to zero before the allocation, so a failure below leaves no range for Render
    // or SetSubsetMaterial to reach. The new block has room for at least one record even when the
    // mesh reports none.
    attributeCount = 0;
    attributes = static_cast<AttributeRange*>(EngineAlloc((count ? count : 1) * sizeof(AttributeRange)));
    if (!attributes) {
        LogRed("属性テーブルの用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    static_assert(sizeof(AttributeRange) == sizeof(xf::AttributeRange));
    r = mesh->GetAttributeTable(reinterpret_cast<xf::AttributeRange*>(attributes), &count);
    if (gpu::failed(r)) {
        LogRed("属性テーブルの取得に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    attributeCount = count;
    vertexKind = 0;
    return ConvertMesh(*mesh, attributes, attributeCount);
}

bool CMesh::ConvertMesh(const xf::Mesh& mesh, const AttributeRange*, uint32_t) {
    return convert_from(mesh, false);
}

void CMesh::UpdateMatrix(const CMatrix* parentWorld, const CMatrix*) {
    worldMatrix = *parentWorld;
    CollisionMath::BuildBox(worldBox, boxMin, boxMax, this);
}

void CMesh::SetSubsetMaterial(uint32_t range, uint32_t material) {
    if (range < attributeCount) attributes[range].attribId = material;
}

void CMesh::SetShaderParameters(const CMatrix* world) {
    set_parameters(world->matrix);
}

uint32_t CMesh::Render() {
    if (flags || !vertexBuffer || !indexBuffer) return 0;
    if (!CollisionMath::BoxInFrustum(worldBox)) return 0;
    vertexBuffer->Bind();
    indexBuffer->Bind();
    Game3D::SelectVertexProcessing(vsMajor, vsMinor);
    SetShaderParameters(&worldMatrix);
    uint32_t passes = 0;
    if (!begin_effect(&passes)) return 0;
    uint32_t drawn = 0;
    for (uint32_t p = 0; p < passes; p++) {
        shader->BeginPass(p);
        for (uint32_t i = 0; i < attributeCount; i++) {
            const AttributeRange& r = attributes[i];
            // Read as signed, so a material index with the top bit set hides its range: 0xFFFFFFFF
            // becomes -1 and is skipped.
            if (static_cast<int32_t>(r.attribId) < 0) continue; // ranges set to no material are not drawn
            // The results are summed over the passes, so two passes over three drawn ranges add
            // six of them.
            drawn += draw_range(r.attribId, r.faceStart, r.faceCount, r.vertexStart, r.vertexCount);
        }
        shader->EndPass();
    }
    end_effect();
    return drawn;
}
