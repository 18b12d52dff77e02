// The environment dialog's texts and its report button.
#include "shell/sysinfo/kankyo.hpp"

#include "data/save.hpp"
#include "gfx/game3d.hpp"
#include "platform/sysfacts.hpp"
#include "platform/text.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/game_path.hpp"
#include "shell/sysinfo/sysinfo.hpp"

namespace {

// Gathers the texts of the environment dialog and writes the report file on request. Memory sizes
// are split by mega_bytes into whole and hundredths before formatting, so 1572864 bytes show as
// 1.50 MB.
std::string size_text(const char* format, uint64_t bytes, int a = 0, int b = 0) {
    char text[64];
    MegaBytes mb = mega_bytes(bytes);
    plat::text_format(text, sizeof(text), format, mb.whole, mb.hundredths, a, b);
    return text;
}

} // namespace

KANKYO_TEXTS kankyo_texts() {
    KANKYO_TEXTS t;
    // The last two arguments fill the extra %d pair of this format; the other two formats have no
    // place for them.
    t.vram_start = size_text("%5d.%02d MB %d %d\n", Game3D::texMemStart, 0, 1);
    t.vram_now = size_text("%5d.%02d MB\n", Game3D::GetAvailableTextureMem());
    t.memory = size_text("%5d.%02d MB\n", plat::sysfacts().memory().available);
    t.folder = game_dir;
    t.system_save = system_save_name;
    t.game_save = game_save_name;
    return t;
}

bool kankyo_report_write() {
    const std::string path = game_path("環境.TXT");
    plat::File f;
    if (f.create_replace(path)) {
        SysInfoReport(&f);
        // Success is announced only after the commit; a failed create or commit falls through to
        // the shared close and error box.
        if (f.commit()) {
            f.close();
            InfoBox("%sを出力しました。", path.c_str());
            return true;
        }
    }
    f.close();
    InfoBox("%sが出力できませんでした！！", path.c_str());
    return false;
}
