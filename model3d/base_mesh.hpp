// The drawable part of a model: the base the static and the skinned mesh share. A mesh is a frame (its world matrix
// is that of the frame holding it) with vertex and index buffers made from a mesh of the kit, its materials as
// children, an effect with the parameter flags it reported, bounds and the world box for culling, a collision
// buffer for segment tests, and the per-mesh values its effect reads.
#pragma once
#include <cstdint>
#include <memory>

#include "model3d/frame.hpp"

class CCollisionBuffer;
class CMaterial;
class CMeshIndex;
class CShader;
class CTexture;
class CVertexBuffer;

namespace plat::xfile {
class Mesh;
class SkinInfo;
} // namespace plat::xfile

// vertexKind before the buffers exist.
constexpr uint32_t kNoVertexKind = 8;

class CBaseMesh : public CBaseFrame {
public:
    CBaseMesh(uint16_t vsMajor, uint16_t vsMinor);
    ~CBaseMesh() override;

    void Animate(float, float, uint32_t) override {} // meshes are posed by their frames
    void Dump() override;
    virtual void CreateCollisionBuffer();
    // Angle-weighted face normals added onto the normals there already are, for both vertex sets.
    virtual void ComputeNormals();
    // Only materials are answered, with a reference for the caller.
    virtual bool GetChildOfType(int32_t index, const char* type, CBaseObject** out);
    virtual bool GetChildOfTypeByName(const char* text, const char* type, CBaseObject** out);
    virtual void OnLostDevice();
    virtual void OnResetDevice();
    virtual void CollectMaterials();
    // Keeps the effect with a reference of its own (null allowed) and the flags of the parameters it has.
    virtual void SetShader(CShader* effect, uint32_t flags);
    virtual void SetVertexExtrusion(float value) { vertexExtrusion = value; }
    virtual void SetSlideTextureU(float value) { slideU = value; }
    virtual void SetSlideTextureV(float value) { slideV = value; }
    virtual void SetUvParameters(const float* add, const float* uv, uint32_t, uint32_t);
    virtual void SetAddPos(const float* add);
    virtual void SetSubsetMaterial(uint32_t, uint32_t) {}
    virtual void SetMatrixEdit(CMatrix* matrix) { matrixEdit = matrix; }
    virtual void SetMorphWeight(float value) { morphWeight = value; }
    // The material of that index, or every material for an index outside the list (-1 among them).
    virtual void SetTexture(uint32_t stage, CTexture* texture, int32_t material);
    virtual void AttachTexture(uint32_t stage, CTexture* texture, int32_t material);
    virtual void SetAlpha(float alpha, int32_t material);
    virtual void SetDiffuseRGBA(float r, float g, float b, float a, int32_t material);
    virtual void SetColor(const float* diffuse, const float* uv, uint32_t editBits, int32_t material);
    // The other mesh's first vertex set becomes this one's second; nothing when their vertex counts differ.
    virtual void SetMorphTarget(CBaseMesh* other);
    virtual void GetBoundingSphere(float* centre, float* radius);
    virtual void GetBoundingBox(float* minimum, float* maximum, float* box);
    virtual void GetWorldMatrix(CMatrix* out);
    // Every triangle the segment crosses, into the collision buffer (mesh and world points, normals when asked).
    virtual bool HitTest(const float* start, const float* end, const void* unused, bool wantNormals);
    virtual bool GetHit(uint32_t index, float* v0, float* v1, float* v2, float* v3);
    virtual uint32_t GetHitCount();
    virtual uint32_t GetSubsetCount() { return materialCount; }
    // The first material of that name (case ignored); -1 when none.
    virtual int32_t FindMaterial(const char* text);
    virtual bool IsMorphMesh() { return vertexKind == 1; }
    virtual void BindBones(CFrame** frames, uint32_t count);
    // The kit's mesh as read (reordered in place), its skin (null for none) and adjacency; false (logged) when the
    // mesh cannot be made.
    virtual bool LoadMesh(plat::xfile::Mesh* mesh, const std::shared_ptr<plat::xfile::SkinInfo>& skin,
                          const uint32_t* adjacency) = 0;
    virtual bool IsBoneMesh() = 0;
    virtual uint32_t GetMaxInfluences() = 0;
    virtual uint32_t GetPaletteSize() = 0;
    virtual void SetFlags(uint8_t value, uint8_t mask) {
        flags = static_cast<uint8_t>((flags & ~mask) | (value & mask));
    }
    virtual uint8_t GetFlag() { return flags; }

    CVertexBuffer* vertexBuffer = nullptr;
    CMeshIndex* indexBuffer = nullptr;
    CShader* shader = nullptr;
    CCollisionBuffer* collision = nullptr;
    uint32_t vertexKind = kNoVertexKind;
    float boxMin[3] = {}, boxMax[3] = {};
    float sphereCenter[3] = {}, sphereRadius = 0.0f;
    float worldBox[48] = {};
    uint32_t paramFlags = 0;
    float slideU = 0.0f, slideV = 0.0f;
    float vertexExtrusion = 0.0f;
    float morphWeight = 0.0f;
    CMaterial** materials = nullptr; // borrowed from the children
    uint32_t materialCount = 0;
    uint16_t vsMajor, vsMinor;
    uint8_t flags = 0; // any bit set: not drawn
    float uvPara[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float addPos[4] = {};
    CMatrix* matrixEdit = nullptr;

protected:
    // The kit's mesh reordered by material and for the vertex cache, with its adjacency made first.
    static bool optimise(plat::xfile::Mesh* mesh);
    // The steps of ConvertMesh: a clone in the format (blend fields or not) copied into the buffers, bounds,
    // indices, normals, device buffers, collision buffer and material table.
    bool convert_from(const plat::xfile::Mesh& mesh, bool blended);
    // The effect parameters the flags ask for; world null: the identity, as the skinned mesh draws.
    void set_parameters(const float* world);
    // Begins the effect without keeping shader state; false without an effect or when it will not begin.
    bool begin_effect(uint32_t* passes);
    void end_effect();
    // The range drawn by the material of its attribute id; 0 for an id outside the materials.
    uint32_t draw_range(uint32_t attribId, uint32_t faceStart, uint32_t faceCount, uint32_t vertexStart,
                        uint32_t vertexCount);

private:
    template <class Call> void for_materials(int32_t material, Call call);
};
