// The hierarchy allocator on meshes of the demo models: frames, containers that share or clone their mesh, the
// default material, texture names, skins and bounds, refused steps that leave nothing behind; the hierarchy's
// destruction in order and without recursion; and the model table destroying a slot's hierarchy at its last holder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/critical_section.hpp"
#include "gfx/texture.hpp"
#include "model3d/model_alloc.hpp"
#include "model3d/model_table.hpp"
#include "model_fixture.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;
namespace xf = plat::xfile;

// Fixture for the allocator's tests. Meshes come from the demo models through the kit, never built
// by hand, and shared remembers the mesh last handed to alloc, so a test can tell by address
// whether a container took that very mesh or made another.
struct Allocator : ModelFiles {
    // The first mesh of a demo model as the kit reads it.
    xf::LoadedMesh kit_mesh(const std::string& file) {
        const xf::Document doc = model_files::read_model(model_files::demo_model(file));
        xf::LoadedMesh loaded;
        const xf::Data* d = model_files::find_type(doc, "Mesh");
        EXPECT_NE(d, nullptr);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so a missing mesh is skipped here and comes back as an empty LoadedMesh.
        if (d) {
            EXPECT_EQ(xf::load_skin_mesh(*d, &loaded), gpu::OK);
        }
        return loaded;
    }
    // Hands alloc a copy of m's mesh, so m stays whole for comparison afterwards. Adjacency and
    // skin are m's own. An empty materials list goes in as a count of 0, and a refused container
    // comes back as null, which callers check before they use it.
    ModelMeshContainer* container(const xf::LoadedMesh& m, const std::vector<xf::MaterialRecord>& materials) {
        xf::MeshData data;
        data.mesh = clone(*m.mesh);
        // A second owner beside data: the mesh outlives this call even if the container does not
        // keep it, so its address cannot be reused by a clone and compare equal by chance. The
        // next call to container replaces it.
        shared = data.mesh;
        xf::MeshContainer* out = nullptr;
        EXPECT_EQ(alloc.CreateMeshContainer("Part", data, materials.data(), nullptr,
                                            static_cast<uint32_t>(materials.size()), m.adjacency.data(), m.skin, &out),
                  gpu::OK);
        return static_cast<ModelMeshContainer*>(out);
    }
    static std::unique_ptr<xf::Mesh> clone(const xf::Mesh& m) {
        std::unique_ptr<xf::Mesh> c;
        // Cloning into the mesh's own vertex format changes nothing in the layout, so this is a
        // plain copy.
        m.CloneFVF(m.GetFVF(), &c);
        return c;
    }
    CModelAlloc alloc;
    std::shared_ptr<xf::Mesh> shared;
};

TEST_F(Allocator, FramesAreNamedCopiesWithTheIdentityAndNothingLinked) {
    xf::Frame* f = nullptr;
    std::string name = "Arm";
    ASSERT_EQ(alloc.CreateFrame(name.c_str(), &f), gpu::OK);
    // The caller's string changes after the call; a frame that had kept the pointer instead of a
    // copy would no longer read Arm.
    name = "Leg";
    EXPECT_STREQ(f->name, "Arm");
    EXPECT_EQ(f->transformation[0], 1.0f);
    EXPECT_EQ(f->transformation[15], 1.0f);
    EXPECT_EQ(f->transformation[12], 0.0f);
    EXPECT_EQ(f->firstChild, nullptr);
    EXPECT_EQ(f->meshContainer, nullptr);
    // Unlike the frame's own transformation, the combined matrix starts as zeros, not as the
    // identity.
    EXPECT_EQ(static_cast<ModelFrame*>(f)->combined[0], 0.0f);
    xf::Frame* unnamed = nullptr;
    ASSERT_EQ(alloc.CreateFrame(nullptr, &unnamed), gpu::OK);
    EXPECT_EQ(unnamed->name, nullptr);
    EXPECT_EQ(alloc.frameCount, 2u);
    // A refused block: no frame, and the name's block given back.
    engine_alloc_fail_at(2);
    // Starts at a live frame, so the null expected below can only have been written by the refused
    // call.
    xf::Frame* none = f;
    EXPECT_EQ(alloc.CreateFrame("Tail", &none), gpu::E_OUTOFMEMORY);
    engine_alloc_fail_at(0);
    EXPECT_EQ(none, nullptr);
    // Still the two frames made above: a refused frame is not counted.
    EXPECT_EQ(alloc.frameCount, 2u);
    alloc.DestroyFrame(f);
    alloc.DestroyFrame(unnamed);
}

TEST_F(Allocator, AMeshWithNormalsIsSharedAndOneWithoutIsClonedWithNormalsMade) {
    xf::LoadedMesh cube = kit_mesh("cube_txt.x");
    ModelMeshContainer* c = container(cube, {});
    ASSERT_NE(c, nullptr);
    // The cube has normals, so the container holds the very mesh it was given.
    EXPECT_EQ(c->meshData.mesh, shared);
    EXPECT_EQ(c->vertexCount, 24u);
    EXPECT_EQ(c->faceCount, 12u);
    EXPECT_STREQ(c->name, "Part");
    // No materials given: one grey one without a texture.
    ASSERT_EQ(c->materialCount, 1u);
    EXPECT_EQ(c->materials[0].material.Diffuse.r, 0.5f);
    EXPECT_EQ(c->materials[0].material.Specular.b, 0.5f);
    // The default material's ambient is 0, not a quarter of its grey diffuse as with materials the
    // caller gives.
    EXPECT_EQ(c->materials[0].material.Ambient.r, 0.0f);
    EXPECT_EQ(c->textures[0], nullptr);
    // The cube's bounds.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(c->boxMin[i], -1.0f);
        EXPECT_EQ(c->boxMax[i], 1.0f);
    }
    // The corners lie at (±1, ±1, ±1) around the origin, so the radius is the square root of 1 + 1
    // + 1, about 1.732.
    EXPECT_NEAR(c->sphereRadius, std::sqrt(3.0f), 1e-5f);
    alloc.DestroyMeshContainer(c);

    // The same cube without its normals.
    std::unique_ptr<xf::Mesh> bare;
    ASSERT_EQ(cube.mesh->CloneFVF(xf::Fvf::kPosition | xf::Fvf::kTex1, &bare), gpu::OK);
    xf::LoadedMesh plain;
    plain.mesh = std::move(bare);
    // Dropping the normals leaves the faces and their vertices as they were, so the cube's
    // adjacency still fits.
    plain.adjacency = cube.adjacency;
    c = container(plain, {});
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->meshData.mesh, shared);
    const xf::Mesh& m = *c->meshData.mesh;
    ASSERT_TRUE(m.GetFVF() & xf::Fvf::kNormal);
    // The normal is found by byte offset: vertex v starts at v times the vertex size, and Layout
    // gives the normal's place within it. A squared length near 1 shows that each normal was both
    // filled in and normalized.
    for (uint32_t v = 0; v < m.GetNumVertices(); v++) {
        const float* n =
            reinterpret_cast<const float*>(m.Vertices() + v * m.GetNumBytesPerVertex() + m.Layout().normal);
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4f) << v;
    }
    // 12 faces with 3 edges each make 36 entries, which the clone must carry over unchanged.
    for (uint32_t i = 0; i < 36; i++) EXPECT_EQ(c->adjacency[i], cube.adjacency[i]);
    alloc.DestroyMeshContainer(c);
    // Both containers are already destroyed, yet the count is 2: it counts the containers made,
    // not those alive.
    EXPECT_EQ(alloc.meshContainerCount, 2u);
}

TEST_F(Allocator, MaterialsTakeAQuarterOfTheirDiffuseAsAmbientAndLoadTheirTexturesByASafeName) {
    const std::vector<unsigned char> png = folder.read("models/cube_face.png");
    folder.write("wood.png", png);
    // Both places hold the same picture, so only the texture's name tells which path was loaded.
    folder.write("tex/wood.png", png);
    std::vector<xf::MaterialRecord> materials(5);
    // In order: a drive path, a relative path with a folder, no name, a climb to the parent
    // folder, and a path from the root. Only the first two may give a texture.
    const char* names[] = {"C:\\data\\tex\\wood.png", "tex\\wood.png", "", "../wood.png", "/wood.png"};
    for (int i = 0; i < 5; i++) {
        materials[i].material.Diffuse = {0.8f, 0.4f, 0.2f, 1.0f};
        materials[i].texture = names[i];
    }
    std::vector<std::string> lines;
    ModelMeshContainer* c;
    {
        DebugLog log(folder);
        c = container(kit_mesh("cube_bin.x"), materials);
        lines = log.lines();
    }
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->materialCount, 5u);
    // A quarter of the diffuse: 0.8 gives 0.2 for red, and 0.2 gives 0.05 for blue. The ambient in
    // the record handed in is not set here.
    EXPECT_FLOAT_EQ(c->materials[0].material.Ambient.r, 0.2f);
    EXPECT_FLOAT_EQ(c->materials[0].material.Ambient.b, 0.05f);
    // A drive path by its bare name, a name without a drive whole, names that climb out or start at the root never.
    ASSERT_NE(c->textures[0], nullptr);
    EXPECT_STREQ(c->textures[0]->name, "wood.png");
    ASSERT_NE(c->textures[1], nullptr);
    EXPECT_STREQ(c->textures[1]->name, "tex\\wood.png");
    for (int i = 2; i < 5; i++) EXPECT_EQ(c->textures[i], nullptr) << i;
    // The container's copies of the materials lose their texture names, whether the texture was
    // loaded or refused.
    for (int i = 0; i < 5; i++) EXPECT_TRUE(c->materials[i].texture.empty()) << i;
    EXPECT_TRUE(DebugLog::in_order(lines, {"　　LOAD MESH : POLYGON [ 12 ] : VERTEX [ 24 ] :  {",
                                           "　　CTexture::CreateFromFile : [ wood.png ] : ", "} : ",
                                           "テクスチャのファイル名は使えません [ ../wood.png ]",
                                           "テクスチャのファイル名は使えません [ /wood.png ]",
                                           "} : BOX [ (-1.000,-1.000,-1.000)-(1.000,1.000,1.000) ] : SPHERE [ 1.732 "
                                           "(0.000,0.000.0.000) ] : "}));
    // The container's texture references go with it.
    CTexture* wood = c->textures[0];
    // The test's own reference keeps the texture alive past the container, so its count can still
    // be read; 1 left means the container gave its reference back.
    wood->AddRef();
    alloc.DestroyMeshContainer(c);
    EXPECT_EQ(wood->refCount, 1);
    // The last reference is dropped under texture_lock, taken only after DestroyMeshContainer has
    // returned.
    CSectionLock guard(texture_lock);
    wood->Release();
}

TEST_F(Allocator, ASkinnedMeshKeepsItsSourceItsSkinAndEachBonesOffset) {
    xf::LoadedMesh bar = kit_mesh("bar_bzip.x");
    ASSERT_TRUE(bar.skin);
    // Sorted by material, as a hierarchy loader hands it over: its attribute table is the container's.
    std::vector<uint32_t> adjacency;
    // Sorting reorders the faces, so the adjacency read with the file no longer fits; the call
    // writes one for the new order, which replaces it before the container is made.
    ASSERT_EQ(bar.mesh->OptimizeInplace(xf::Optimize::kAttributeSort, bar.adjacency.data(), &adjacency), gpu::OK);
    bar.adjacency = adjacency;
    ModelMeshContainer* c = container(bar, bar.materials);
    ASSERT_NE(c, nullptr);
    // A skinned container keeps two meshes: the one handed in as the source, and a different one
    // in meshData to draw from.
    EXPECT_EQ(c->sourceMesh, shared);
    ASSERT_NE(c->meshData.mesh, nullptr);
    EXPECT_NE(c->meshData.mesh, shared);
    EXPECT_EQ(c->skinInfo, bar.skin);
    ASSERT_EQ(c->boneCount, 2u);
    // Element 12 is the translation along x, so the second bone's offset moves vertices by -1
    // there.
    EXPECT_EQ(c->boneOffsets[1][12], -1.0f);
    // Only the offsets are filled at creation; the bone matrices start as zeros and their pointers
    // as null.
    EXPECT_EQ(c->boneMatrices[1][0], 0.0f);
    EXPECT_EQ(c->boneMatrixPointers[1], nullptr);
    ASSERT_EQ(c->attributeCount, 1u);
    // The bar has one material, so a single attribute range covers all 20 faces.
    EXPECT_EQ(c->attributeTable[0].faceCount, 20u);
    EXPECT_EQ(c->boxMax[0], 2.0f);
    alloc.DestroyMeshContainer(c);
}

TEST_F(Allocator, RefusedStepsHandNothingBackAndKeepNothing) {
    xf::LoadedMesh cube = kit_mesh("cube_txt.x");
    xf::MeshData data;
    // Moved, not copied, so that data is the mesh's only owner and the use count at the end shows
    // any share left behind. The adjacency stays in cube.
    data.mesh = std::move(cube.mesh);
    xf::MeshContainer stale;
    xf::MeshContainer* out = &stale; // what the caller's pointer held before
    std::vector<std::string> lines;
    {
        DebugLog log(folder);
        data.type = 2;
        EXPECT_EQ(alloc.CreateMeshContainer("P", data, nullptr, nullptr, 0, cube.adjacency.data(), nullptr, &out),
                  gpu::E_FAIL);
        EXPECT_EQ(out, nullptr);
        // Back to a valid type, so that the later refusals come from their own causes.
        data.type = xf::kMeshDataMesh;
        xf::MeshData none; // no mesh: no vertex format
        EXPECT_EQ(alloc.CreateMeshContainer("P", none, nullptr, nullptr, 0, nullptr, nullptr, &out), gpu::E_FAIL);
        // Each block refused in turn: the container, its name, then the material arrays.
        for (int n = 1; n <= 3; n++) {
            // The nth block asked for from here on is refused, so each round gets one step further
            // before it fails and has more to give back.
            engine_alloc_fail_at(n);
            EXPECT_EQ(alloc.CreateMeshContainer("P", data, nullptr, nullptr, 0, cube.adjacency.data(), nullptr, &out),
                      gpu::E_OUTOFMEMORY)
                << n;
            engine_alloc_fail_at(0);
            EXPECT_EQ(out, nullptr);
        }
        lines = log.lines();
    }
    EXPECT_EQ(alloc.meshContainerCount, 0u);
    EXPECT_EQ(data.mesh.use_count(), 1); // every refused container let its share go
    EXPECT_TRUE(DebugLog::in_order(lines, {"LOAD MESH : TYPE NOT MESH", "LOAD MESH : FVF is 0", "MEMORY INSUFFICIENT",
                                           "MEMORY INSUFFICIENT", "MEMORY INSUFFICIENT"}));
}

// Records the order in which a hierarchy is given back.
struct Recorder : xf::AllocateHierarchy {
    // The recorder is used only for destruction, so both creating calls simply refuse.
    gpu::Result CreateFrame(const char*, xf::Frame**) override { return gpu::E_FAIL; }
    gpu::Result CreateMeshContainer(const char*, const xf::MeshData&, const xf::MaterialRecord*, const void*, uint32_t,
                                    const uint32_t*, const std::shared_ptr<xf::SkinInfo>&,
                                    xf::MeshContainer**) override {
        return gpu::E_FAIL;
    }
    gpu::Result DestroyFrame(xf::Frame* f) override {
        // Only the name is noted and nothing is freed, so the frames may live on the stack or in a
        // vector. The name must not be null.
        order.push_back(std::string("F:") + f->name);
        return gpu::OK;
    }
    gpu::Result DestroyMeshContainer(xf::MeshContainer* c) override {
        order.push_back(std::string("M:") + c->name);
        return gpu::OK;
    }
    std::vector<std::string> order;
};

TEST(HierarchyDestroy, ContainersGoBeforeTheirFrameAndChildrenAndSiblingsBeforeTheFrameThatLeadsToThem) {
    char root[] = "root", a[] = "a", b[] = "b", c[] = "c", m1[] = "m1", m2[] = "m2";
    xf::Frame fr, fa, fb, fc;
    xf::MeshContainer c1, c2;
    fr.name = root, fa.name = a, fb.name = b, fc.name = c, c1.name = m1, c2.name = m2;
    fr.firstChild = &fa;
    fa.sibling = &fb;
    fa.firstChild = &fc;
    fr.meshContainer = &c1;
    c1.next = &c2;
    Recorder r;
    EXPECT_EQ(xf::frame_destroy(&fr, &r), gpu::OK);
    // From root the walk goes to a, whose sibling b goes first, then its child c, then a itself.
    // Only then do root's containers go, in list order, and root last.
    const std::vector<std::string> want = {"F:b", "F:c", "F:a", "M:m1", "M:m2", "F:root"};
    EXPECT_EQ(r.order, want);
    EXPECT_EQ(xf::frame_destroy(nullptr, &r), gpu::ERR_INVALIDCALL);

    // A chain far deeper than any stack would take by recursion.
    std::vector<xf::Frame> chain(200000);
    for (size_t i = 0; i + 1 < chain.size(); i++) chain[i].firstChild = &chain[i + 1];
    // The recorder reads each name, so every frame needs one; they can share a, since nothing
    // frees it.
    for (xf::Frame& f : chain) f.name = a;
    Recorder deep;
    EXPECT_EQ(xf::frame_destroy(&chain[0], &deep), gpu::OK);
    EXPECT_EQ(deep.order.size(), chain.size());
}

TEST_F(Allocator, TheModelTableDestroysASlotsHierarchyAtItsLastHolderAndAtShutdownWhatever) {
    ASSERT_TRUE(ModelTable::Initialize());
    folder.write("wood.png", folder.read("models/cube_face.png"));
    // Builds Root with one Child that carries the textured cube, so the texture is let go only if
    // the destruction reaches below the root. The added reference lets the test watch the count
    // afterwards.
    auto build = [&](CTexture** texture) {
        xf::Frame* root = nullptr;
        xf::Frame* child = nullptr;
        EXPECT_EQ(alloc.CreateFrame("Root", &root), gpu::OK);
        EXPECT_EQ(alloc.CreateFrame("Child", &child), gpu::OK);
        root->firstChild = child;
        std::vector<xf::MaterialRecord> materials(1);
        materials[0].texture = "wood.png";
        child->meshContainer = container(kit_mesh("cube_txt.x"), materials);
        *texture = static_cast<ModelMeshContainer*>(child->meshContainer)->textures[0];
        (*texture)->AddRef(); // the test's own look at it
        return root;
    };
    CTexture* texture = nullptr;
    // A slot in use with two holders: the first ReleaseModel only takes one away, the second
    // destroys the hierarchy and clears the slot.
    ModelTable::table[3] = {1, 2, nullptr, build(&texture), EngineAlloc(8)};
    // One reference is the container's, the other the test's.
    EXPECT_EQ(texture->refCount, 2);
    EXPECT_TRUE(ModelTable::ReleaseModel(3));
    EXPECT_EQ(texture->refCount, 2); // a holder is left
    EXPECT_TRUE(ModelTable::ReleaseModel(3));
    EXPECT_EQ(texture->refCount, 1);
    EXPECT_EQ(ModelTable::table[3].used, 0);
    EXPECT_EQ(ModelTable::table[3].frameRoot, nullptr);
    {
        // The braces let the lock go before the table is used again.
        CSectionLock guard(texture_lock);
        texture->Release();
    }
    // Shutdown takes a slot whatever its holders (ASan tells of anything left).
    ModelTable::table[9] = {1, 7, nullptr, build(&texture), nullptr};
    // Seven holders are noted on this slot, and none of them releases it before the shutdown.
    EXPECT_EQ(texture->refCount, 2);
    ModelTable::Release();
    EXPECT_EQ(texture->refCount, 1);
    CSectionLock guard(texture_lock);
    texture->Release();
}

} // namespace
