// Destroying a frame hierarchy through its allocator.
#include "platform/xfile/hierarchy.hpp"

#include <vector>

namespace plat::xfile {

gpu::Result frame_destroy(Frame* frame, AllocateHierarchy* alloc) {
    if (!frame || !alloc) return gpu::ERR_INVALIDCALL;
    // Every frame in tree order without recursion (a hierarchy may be as deep as it was built), then destroyed from
    // the last: a frame's children and later siblings always come after it.
    std::vector<Frame*> order, pending{frame};
    while (!pending.empty()) {
        Frame* f = pending.back();
        pending.pop_back();
        order.push_back(f);
        if (f->sibling) pending.push_back(f->sibling);
        if (f->firstChild) pending.push_back(f->firstChild);
    }
    gpu::Result first = gpu::OK;
    auto note = [&](gpu::Result r) {
        if (gpu::failed(r) && gpu::succeeded(first)) first = r;
    };
    for (size_t i = order.size(); i-- > 0;) {
        Frame* f = order[i];
        for (MeshContainer* c = f->meshContainer; c;) {
            MeshContainer* next = c->next;
            note(alloc->DestroyMeshContainer(c));
            c = next;
        }
        note(alloc->DestroyFrame(f));
    }
    return first;
}

} // namespace plat::xfile
