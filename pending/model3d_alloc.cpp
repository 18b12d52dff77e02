// Stand-in for the model allocator until the hierarchy loader is built: no hierarchy can exist yet.
#include "model3d/model_table.hpp"
#include "pending/call_record.hpp"

void model_hierarchy_destroy(void*) {
    stand_in_record("CModelAlloc::DestroyFrame");
}
