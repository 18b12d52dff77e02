// Making and destroying the frames and mesh containers of a model-table hierarchy. Records are engine blocks, so
// that a refused block fails the step that asked for it.
#include "model3d/model_alloc.hpp"

#include <cstring>
#include <new>

#include "gfx/critical_section.hpp"
#include "gfx/texture.hpp"
#include "model3d/texture_names.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

namespace {

// n value-made objects in one engine block; null when refused.
template <class T> T* make_array(uint32_t n) {
    // The product is taken in 64 bits so that it cannot wrap: 0x20000000 elements of 8 bytes make
    // 0x100000000, which is refused, where 32 bits would have given 0. A count of 0 also gives
    // null, so a caller that may ask for none must tell that from a refusal.
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T);
    if (n == 0 || bytes > 0xFFFFFFFFu) return nullptr;
    T* p = static_cast<T*>(EngineAlloc(static_cast<uint32_t>(bytes)));
    // T() zeroes plain types, so pointer arrays start as nulls and number arrays as zeros. The
    // clean-up of a half-built container relies on this when it tests each texture slot.
    if (p)
        for (uint32_t i = 0; i < n; i++) new (p + i) T();
    return p;
}

template <class T> void free_array(T* p, uint32_t n) {
    // Null is accepted because a failed build may never have reached this array. n must be the
    // count the array was made with.
    if (!p) return;
    for (uint32_t i = 0; i < n; i++) p[i].~T();
    EngineFree(p);
}

// A copy of the name in an engine block; true with null for no name.
bool copy_name(const char* name, char** out) {
    *out = nullptr;
    if (!name) return true;
    // One more byte for the terminator: "abc" takes 4.
    const size_t n = std::strlen(name) + 1;
    if (n > 0xFFFFFFFFu) return false;
    *out = static_cast<char*>(EngineAlloc(static_cast<uint32_t>(n)));
    if (*out) std::memcpy(*out, name, n);
    return *out != nullptr;
}

// A refused step ends its line of the log.
gpu::Result refused(gpu::Result r) {
    LogBreak();
    return r;
}

gpu::Result no_memory() {
    LogRed("MEMORY INSUFFICIENT");
    return gpu::E_OUTOFMEMORY;
}

} // namespace

gpu::Result CModelAlloc::CreateFrame(const char* name, xf::Frame** out) {
    *out = nullptr;
    void* block = EngineAlloc(sizeof(ModelFrame));
    if (!block) return gpu::E_OUTOFMEMORY;
    ModelFrame* frame = new (block) ModelFrame();
    // On failure copy_name has left the name null, so DestroyFrame can take the frame as it is.
    if (!copy_name(name, &frame->name)) {
        DestroyFrame(frame);
        return gpu::E_OUTOFMEMORY;
    }
    // i * 5 gives 0, 5, 10 and 15, the diagonal of the 4 by 4 matrix.
    for (int i = 0; i < 4; i++) frame->transformation[i * 5] = 1.0f;
    *out = frame;
    // Counts the frames made, not those alive: DestroyFrame does not lower it.
    frameCount++;
    return gpu::OK;
}

gpu::Result CModelAlloc::CreateMeshContainer(const char* name, const xf::MeshData& data,
                                             const xf::MaterialRecord* materials, const void*, uint32_t materialCount,
                                             const uint32_t* adjacency, const std::shared_ptr<xf::SkinInfo>& skin,
                                             xf::MeshContainer** out) {
    LogPrintf("　　LOAD MESH : ");
    *out = nullptr;
    // Both checks on the mesh come before any allocation, so a refusal here has only its log line
    // to end.
    if (data.type != xf::kMeshDataMesh) {
        LogPrintf("TYPE NOT MESH");
        return refused(gpu::E_FAIL);
    }
    if (!data.mesh || data.mesh->GetFVF() == 0) {
        LogRed("FVF is 0");
        return refused(gpu::E_FAIL);
    }
    void* block = EngineAlloc(sizeof(ModelMeshContainer));
    if (!block) return refused(no_memory());
    // The container's own pointers start null, which lets DestroyMeshContainer take it at any
    // later stage of the build.
    ModelMeshContainer* c = new (block) ModelMeshContainer();
    // Whatever fails from here, the part built so far goes and nothing is handed back.
    auto fail = [&](gpu::Result r) {
        DestroyMeshContainer(c);
        return refused(r);
    };
    // no_memory runs before fail, being its argument, so its message is written before the log
    // line is broken and the container destroyed.
    if (!copy_name(name, &c->name)) return fail(no_memory());

    const xf::Mesh& given = *data.mesh;
    c->meshData.type = xf::kMeshDataMesh;
    // Normals are added to a clone whose format is the old bits plus the normal bit; the mesh
    // handed in is not changed.
    if (!(given.GetFVF() & xf::Fvf::kNormal)) {
        std::unique_ptr<xf::Mesh> clone;
        const gpu::Result r = given.CloneFVF(given.GetFVF() | xf::Fvf::kNormal, &clone);
        if (gpu::failed(r)) return fail(r);
        clone->ComputeNormals();
        c->meshData.mesh = std::move(clone);
    } else {
        c->meshData.mesh = data.mesh; // shared
    }
    c->vertexCount = c->meshData.mesh->GetNumVertices();
    c->faceCount = c->meshData.mesh->GetNumFaces();
    LogPrintf("POLYGON [ %u ] : VERTEX [ %u ] : ", c->faceCount, c->vertexCount);

    // At least one slot, so that the default material has a place. The count is set before the
    // arrays are made, because DestroyMeshContainer takes it as their length.
    c->materialCount = materialCount ? materialCount : 1;
    c->textures = make_array<CTexture*>(c->materialCount);
    c->materials = make_array<xf::MaterialRecord>(c->materialCount);
    // Three corners a face, four bytes each: 100 faces make 300 entries and 1200 bytes. The limit
    // below keeps the byte count within 32 bits.
    const uint64_t corners = static_cast<uint64_t>(given.GetNumFaces()) * 3;
    c->adjacency = corners <= 0xFFFFFFFFu / 4 ? make_array<uint32_t>(static_cast<uint32_t>(corners)) : nullptr;
    // A mesh without faces gets a null adjacency by right, so null counts as a failure only when
    // there are corners.
    if (!c->textures || !c->materials || (corners && !c->adjacency)) return fail(no_memory());
    for (uint64_t i = 0; i < corners; i++) c->adjacency[i] = adjacency ? adjacency[i] : xf::kNoFace;

    if (!materials || materialCount == 0) {
        gpu::Material& m = c->materials[0].material;
        m = gpu::Material{};
        m.Diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
        m.Specular = m.Diffuse;
    } else {
        for (uint32_t i = 0; i < materialCount; i++) {
            xf::MaterialRecord& m = c->materials[i];
            m = materials[i];
            // The ambient colour given with the material is replaced: a diffuse red of 0.8 gives
            // an ambient red of 0.2. Ambient alpha stays as copied.
            m.material.Ambient.r = m.material.Diffuse.r * 0.25f;
            m.material.Ambient.g = m.material.Diffuse.g * 0.25f;
            m.material.Ambient.b = m.material.Diffuse.b * 0.25f;
            if (m.texture.empty()) continue;
            LogPrintf(" {");
            LogBreak();
            LogPrintf("　　");
            // A name with a colon as its second character, such as C:\tex\a.bmp, goes through
            // texture_name_after_backslash; others are used whole. The name is not empty here, so
            // index 1 is at worst the terminator.
            const char* file =
                m.texture[1] == ':' ? texture_name_after_backslash(m.texture.c_str()) : m.texture.c_str();
            char path[260];
            // A name that does not resolve leaves the slot null and the build goes on.
            if (texture_name_resolve("", file, path))
                c->textures[i] = LoadTextureFileLocked(path, textureParamA, textureParamB);
            // Cleared only now, since file may point into this string.
            m.texture.clear();
            LogPrintf("} : ");
        }
    }

    if (skin) {
        // The mesh moves to sourceMesh and a clone in the same format takes its place as the
        // working copy. If cloning fails, sourceMesh alone holds the mesh and the clean-up drops
        // it.
        c->sourceMesh = std::move(c->meshData.mesh);
        c->skinInfo = skin;
        std::unique_ptr<xf::Mesh> work;
        gpu::Result r = c->sourceMesh->CloneFVF(c->sourceMesh->GetFVF(), &work);
        if (gpu::failed(r)) return fail(r);
        c->meshData.mesh = std::move(work);
        // Asked twice: with null for the count alone, then with a table of that size to fill.
        r = c->meshData.mesh->GetAttributeTable(nullptr, &c->attributeCount);
        if (gpu::failed(r)) return fail(r);
        if (c->attributeCount) {
            c->attributeTable = make_array<xf::AttributeRange>(c->attributeCount);
            if (!c->attributeTable) return fail(gpu::E_OUTOFMEMORY);
            r = c->meshData.mesh->GetAttributeTable(c->attributeTable, &c->attributeCount);
            if (gpu::failed(r)) return fail(r);
        }
        c->boneCount = skin->GetNumBones();
        LogPrintf("BONE [ %u ] : ", c->boneCount);
        if (c->boneCount) {
            // One flat block of 16 floats a bone, viewed as rows so that [b] is bone b's matrix: 4
            // bones take 64 floats. Only the offsets are filled here; the matrices start at zero
            // and the pointers at null.
            c->boneMatrices = reinterpret_cast<float(*)[16]>(make_array<float>(c->boneCount * 16));
            c->boneOffsets = reinterpret_cast<float(*)[16]>(make_array<float>(c->boneCount * 16));
            c->boneMatrixPointers = make_array<float*>(c->boneCount);
            if (!c->boneMatrices || !c->boneOffsets || !c->boneMatrixPointers) return fail(gpu::E_OUTOFMEMORY);
            for (uint32_t b = 0; b < c->boneCount; b++)
                std::memcpy(c->boneOffsets[b], skin->GetBoneOffsetMatrix(b), sizeof(c->boneOffsets[b]));
        }
    }

    // The kit's vertices are always readable: the bounds are always taken.
    const xf::Mesh& mesh = *c->meshData.mesh;
    // Measured on the working mesh with its own vertex size, which differs from the given mesh's
    // once normals were added.
    xf::compute_bounding_box(mesh.Vertices(), mesh.GetNumVertices(), mesh.GetNumBytesPerVertex(), c->boxMin, c->boxMax);
    LogPrintf("BOX [ (%.3lf,%.3lf,%.3lf)-(%.3lf,%.3lf,%.3lf) ] : ", c->boxMin[0], c->boxMin[1], c->boxMin[2],
              c->boxMax[0], c->boxMax[1], c->boxMax[2]);
    xf::compute_bounding_sphere(mesh.Vertices(), mesh.GetNumVertices(), mesh.GetNumBytesPerVertex(), c->sphereCenter,
                                &c->sphereRadius);
    LogPrintf("SPHERE [ %.3lf (%.3lf,%.3lf.%.3lf) ] : ", c->sphereRadius, c->sphereCenter[0], c->sphereCenter[1],
              c->sphereCenter[2]);
    *out = c;
    // Handing out and counting come last, after every step that can fail.
    meshContainerCount++;
    LogBreak();
    return gpu::OK;
}

gpu::Result CModelAlloc::DestroyFrame(xf::Frame* frame) {
    // Only this frame and its name block are freed here; its children and siblings are not
    // followed.
    EngineFree(frame->name);
    frame->~Frame();
    EngineFree(frame);
    return gpu::OK;
}

gpu::Result CModelAlloc::DestroyMeshContainer(xf::MeshContainer* container) {
    // The cast is unchecked: the container must be one that CreateMeshContainer made.
    auto* c = static_cast<ModelMeshContainer*>(container);
    if (c->textures) {
        // Textures are released under texture_lock; the guard ends with this block, so the rest of
        // the teardown runs without it.
        CSectionLock guard(texture_lock);
        for (uint32_t i = 0; i < c->materialCount; i++)
            if (c->textures[i]) c->textures[i]->Release();
    }
    c->meshData.mesh.reset();
    c->skinInfo.reset();
    c->sourceMesh.reset();
    EngineFree(c->name);
    // The arrays go before the container's destructor, as their pointers and materialCount are
    // read from it. Materials hold strings, so their destructors must run; the plain number arrays
    // are freed directly.
    free_array(c->textures, c->materialCount);
    EngineFree(c->adjacency);
    free_array(c->materials, c->materialCount);
    EngineFree(c->attributeTable);
    EngineFree(c->boneMatrices);
    EngineFree(c->boneOffsets);
    EngineFree(c->boneMatrixPointers);
    c->~ModelMeshContainer();
    EngineFree(c);
    return gpu::OK;
}
