// One loaded model: the frame tree of its first root frame with flat tables of its frames and meshes, its animation
// sets, a render style and the matrix its meshes' effects may read. Made and filled only by the model manager; the
// one object callers pose, draw and give effects, textures and colours, mesh by mesh and material by material.
// A mesh or material index in range picks that one; any other picks all of them, unless an operation says otherwise.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"
#include "gfx/object_model.hpp"
#include "gfx/style.hpp"

class CAnimationSet;
class CBaseMesh;
class CFrame;
class CShader;
class CTexture;

class CModel : public CDeviceObject, public CStyle {
public:
    explicit CModel(CBaseMgr* manager);
    ~CModel() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    // The first root frame, or null.
    virtual CFrame* GetRootFrame();
    // The tables hold what the first root frame's tree holds (the loader's counts, which may also count frames and
    // meshes outside that tree, only bound them): never an empty entry.
    virtual void AllocateFrames(uint32_t count);
    virtual void AllocateMeshes(uint32_t count);
    // The list's sets become the model's, with the list's references; the list itself is left as it was.
    virtual void TakeAnimationSets(CBaseList* list);
    // Every frame gets one animation entry a set, bound to the set's animation of the frame's name.
    virtual void BindAnimationSets();
    // Takes over the caller's reference.
    virtual void AddFrame(CFrame* frame);
    // True for an index outside the table.
    virtual bool IsBoneMesh(int32_t mesh);
    // 0 for an index outside the sets.
    virtual uint32_t GetAnimationLength(int32_t set);
    virtual uint32_t GetAnimationSetCount() { return animationSetCount; }
    // The first entry of that name, case ignored; -1 when none.
    virtual int32_t FindFrame(const char* text);
    virtual int32_t FindMesh(const char* text);
    virtual int32_t FindAnimationSet(const char* text);
    virtual uint32_t GetMeshCount() { return meshCount; }
    virtual uint32_t GetFrameCount() { return frameCount; }
    virtual CBaseMesh** GetMeshes() { return meshes; }
    virtual void SetDrawEditFlag(uint8_t value, int32_t mesh, int32_t material);
    // Each picked mesh gets a generated effect for its kind of vertices and the kind of drawing asked (0 to 5).
    virtual void CreateShaders(int32_t kind, int32_t mesh);
    // Nothing for a null effect.
    virtual void SetShader(CShader* effect, int32_t mesh, uint32_t flags);
    virtual void SetMeshTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material);
    virtual void AttachTexture(uint32_t stage, CTexture* texture, int32_t mesh, int32_t material);
    virtual void SetAlpha(float alpha, int32_t mesh, int32_t material);
    virtual void SetDiffuseRGBA(float r, float g, float b, float a, int32_t mesh, int32_t material);
    virtual void SetColor(const float* diffuse, const float* uv, uint32_t editBits, int32_t mesh, int32_t material);
    virtual void SetVertexExtrusion(float value, int32_t mesh);
    virtual void SetSlideTextureU(float value, int32_t mesh);
    virtual void SetSlideTextureV(float value, int32_t mesh);
    virtual void SetAddPos(const float* add, int32_t mesh);
    virtual void SetUvParameters(const float* add, const float* uv, uint32_t a, uint32_t b, int32_t mesh);
    virtual void SetSubsetMaterial(uint32_t range, uint32_t material, int32_t mesh);
    // A matrix is copied into editMatrix, which every mesh then reads; null takes the matrix from every mesh.
    virtual void SetMatrixEdit(const CMatrix* matrix);
    virtual void SetMorphWeight(float value, int32_t mesh);
    // Both indexes must name meshes (meshB of the other model); otherwise nothing.
    virtual void SetMorphTarget(int32_t meshA, CModel* other, int32_t meshB);
    // The first root frame's tree only.
    virtual void UpdateMatrix(const CMatrix* matrix);
    virtual void Animate(float timeA, float timeB, uint32_t mode);
    // What the meshes drew, in table order; also added to the frame's count of 3D primitives.
    virtual uint32_t Render();
    virtual void SetStyle(const CStyle& style) { Set(style); }
    virtual void GetStyle(CStyle& out) { Get(out); }
    // A negative index reaches every mesh, an index past the table none.
    virtual void SetMeshFlags(uint8_t value, uint8_t mask, int32_t mesh);
    // 0 for an index outside the table.
    virtual uint8_t GetMeshFlags(int32_t mesh);
    virtual void SetStageState(uint32_t stage, uint32_t state, uint32_t value, int32_t mesh, int32_t material);
    virtual void SetStageParameter(uint32_t stage, uint32_t index, uint32_t value, int32_t mesh, int32_t material);
    virtual void SetBlendMode(uint32_t value, int32_t mesh, int32_t material);
    virtual void SetFilter(uint8_t value, int32_t mesh, int32_t material);
    virtual void SetAlphaTest(uint8_t value, int32_t mesh, int32_t material);
    virtual void SetZEnable(uint8_t value, int32_t mesh, int32_t material);
    virtual void SetZWrite(uint8_t value, int32_t mesh, int32_t material);
    // A mesh (ModelTypeId::BaseMesh) or a frame (ModelTypeId::Frame) of the tables, with a reference for the caller.
    virtual bool GetChildOfType(int32_t index, const char* type, CBaseObject** out);
    virtual bool GetChildOfTypeByName(const char* text, const char* type, CBaseObject** out);

    CMatrix editMatrix;
    uint32_t frameCount = 0;
    CFrame** frames = nullptr; // borrowed from the tree
    uint32_t meshCount = 0;
    CBaseMesh** meshes = nullptr; // borrowed from the tree
    uint32_t animationSetCount = 0;
    CAnimationSet** animationSets = nullptr; // one reference each
    CBaseList roots;                         // one reference each

private:
    template <class Call> void for_meshes(int32_t mesh, Call call);
    template <class Call> void for_materials(int32_t mesh, int32_t material, Call call);
};
