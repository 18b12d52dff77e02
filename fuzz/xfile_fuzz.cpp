// Model files from outside: read in every form, written back, and every mesh in them built, reordered, cloned and
// converted for skinning as the model engine does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/xfile/mesh_load.hpp"
#include "platform/xfile/xfile.hpp"

namespace xf = plat::xfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xf::Templates templates;
    templates.RegisterStandard();
    templates.RegisterSkinning();
    xf::Document doc;
    std::string why;
    if (!xf::read_file(data, size, templates, &doc, &why)) return 0;
    std::vector<uint8_t> written;
    xf::write_file(doc, templates, &written);
    for (const auto& object : doc.objects) {
        xf::LoadedMesh loaded;
        if (xf::load_skin_mesh(*object, &loaded) != plat::gpu::OK) continue;
        xf::Mesh& mesh = *loaded.mesh;
        std::vector<uint32_t> adjacency;
        mesh.OptimizeInplace(xf::Optimize::kAttributeSort | xf::Optimize::kVertexCache, loaded.adjacency.data(),
                             &adjacency);
        uint32_t ranges = 0;
        mesh.GetAttributeTable(nullptr, &ranges);
        std::unique_ptr<xf::Mesh> clone;
        if (mesh.CloneFVF(xf::Fvf::kPosition | xf::Fvf::kNormal | xf::Fvf::kDiffuse | xf::Fvf::kTex1, &clone) ==
            plat::gpu::OK)
            clone->ComputeNormals();
        if (loaded.skin && loaded.skin->GetNumBones() > 0) {
            // The skin was read with the mesh as loaded: load it again unreordered.
            xf::LoadedMesh fresh;
            xf::load_skin_mesh(*object, &fresh);
            uint32_t influences = 0;
            std::vector<xf::BoneCombination> combinations;
            std::unique_ptr<xf::Mesh> blended;
            fresh.skin->ConvertToIndexedBlendedMesh(*fresh.mesh, 32, &influences, &combinations, &blended);
        }
    }
    return 0;
}
