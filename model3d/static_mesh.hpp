// The static mesh: a mesh base whose vertices stand still in the frame that holds it, drawn range by range in the
// order of its attribute table, one range a material.
#pragma once
#include "model3d/base_mesh.hpp"
#include "model3d/material.hpp"

class CMesh : public CBaseMesh {
public:
    CMesh(uint16_t vsMajor, uint16_t vsMinor) : CBaseMesh(vsMajor, vsMinor) {}
    ~CMesh() override;

    // World matrix = the parent's; the world box follows.
    void UpdateMatrix(const CMatrix* parentWorld, const CMatrix* model) override;
    // Not drawn when flagged or outside the view; else every range of a material, pass by pass.
    uint32_t Render() override;
    // The range's material becomes that index.
    void SetSubsetMaterial(uint32_t range, uint32_t material) override;
    // Reordered in place, its attribute table kept, converted (the skin and adjacency are not used).
    bool LoadMesh(plat::xfile::Mesh* mesh, const std::shared_ptr<plat::xfile::SkinInfo>& skin,
                  const uint32_t* adjacency) override;
    bool IsBoneMesh() override { return false; }
    uint32_t GetMaxInfluences() override { return 0; }
    uint32_t GetPaletteSize() override { return 0; }
    virtual bool ConvertMesh(const plat::xfile::Mesh& mesh, const AttributeRange* table, uint32_t count);
    virtual void SetShaderParameters(const CMatrix* world);
    virtual void ReservedMesh(uint32_t) {}

    uint32_t attributeCount = 0;
    AttributeRange* attributes = nullptr; // EngineAlloc'd
};
