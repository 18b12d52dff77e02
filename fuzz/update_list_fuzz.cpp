// Update lists as they come with an update: any bytes.
#include <cstdint>
#include <string_view>

#include "platform/msgbox.hpp"
#include "updater/update_list.hpp"

namespace {

class SilentBoxes final : public plat::BoxProvider {
public:
    // Answers at once, so a message raised during the parse cannot stall the run.
    plat::BoxResult show(const char*, const char*, plat::BoxIcon) override { return plat::BoxResult::not_shown; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentBoxes boxes;
    // Comes before the parse so that its boxes reach the silent provider.
    plat::msgbox_install(&boxes);
    UpdateList list;
    update_ini_parse(list, std::string_view(reinterpret_cast<const char*>(data), size));
    // A name of kFileNameCap bytes or more must be marked too_long.
    for (const UpdateFile& f : list.files)
        if (!f.too_long && f.name.size() >= kFileNameCap) __builtin_trap();
    return 0;
}
