// The frame tree of a model: the frame base (rest pose and its parts, local and world transforms), shared with the
// meshes, and the frame with its mesh, children and one animation per animation set of the model.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"
#include "gfx/object_model.hpp"

class CAnimation;
class CAnimationSet;

// Kinds of child asked for by typed queries: the buffers' addresses are compared, never their text.
namespace ModelTypeId {
extern char AnimationSet[32];
extern char BaseMesh[32];
extern char Frame[32];
extern char Material[32];
} // namespace ModelTypeId

// Nesting depth of the tree dump, shared by frames and meshes.
extern int32_t model_dump_depth;

class CBaseFrame : public CBaseObject {
public:
    CBaseFrame();

    virtual CMatrix* GetMatrix() { return &worldMatrix; }
    // Propagates world matrices; the model matrix is handed down unchanged.
    virtual void UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) = 0;
    virtual void Animate(float timeA, float timeB, uint32_t mode) = 0;
    // What the meshes of the subtree drew.
    virtual uint32_t Render() = 0;
    virtual void Dump() = 0;

    CMatrix baseMatrix; // rest pose
    float baseTranslation[3];
    float baseScale[3]; // lengths of the rest pose's first three rows
    CMatrix baseRotation;
    CMatrix localMatrix;
    CMatrix worldMatrix;

protected:
    // Splits baseMatrix into its translation, row lengths and row-normalised rotation.
    void decompose_base();
};

class CFrame : public CBaseFrame {
public:
    CFrame();
    ~CFrame() override;

    void UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) override;
    void Animate(float timeA, float timeB, uint32_t mode) override;
    uint32_t Render() override;
    void Dump() override;
    // Pre-order; the caller sizes the arrays.
    virtual void CollectFrames(CFrame** frames, uint32_t* count);
    virtual void CollectMeshes(CBaseFrame** meshes, uint32_t* count);
    // The animation of one set (with a reference for the caller); false for another kind or none.
    virtual bool GetChildOfType(int32_t index, const char* type, CBaseObject** out);
    virtual bool GetChildOfTypeByName(const char* name, const char* type, CBaseObject** out);
    // Index of the animation of that name (case ignored), -1 when none.
    virtual int32_t FindAnimation(const char* text);
    virtual void SetAnimationBlend(uint32_t indexA, uint32_t indexB, float weight);
    // Takes over the caller's reference.
    virtual void AddChild(CFrame* child);
    // Keeps the first mesh: a second one is left with the caller.
    virtual void SetMesh(CBaseFrame* newMesh);
    virtual void SetLocalMatrix(const float* values);
    virtual void AllocateAnimations(uint32_t count);
    // Binds entry index to the set's animation named like this frame; unchanged when none is.
    virtual void SetAnimation(uint32_t index, CAnimationSet* set);

    CBaseFrame* mesh;
    uint32_t animationCount;
    CAnimation** animations;
    CBaseList children;
    uint32_t blendIndexA;
    uint32_t blendIndexB;
    float blendWeight;

private:
    CAnimation* selected(uint32_t index) const { return index < animationCount ? animations[index] : nullptr; }
    void blend(CAnimation* a, CAnimation* b, float timeA, float timeB, uint32_t mode);
};
