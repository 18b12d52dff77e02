// The demo's scaling-effect text (DID_BIC_FX) in an archive of its own, for tests that start the engine.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive_bytes.hpp"
#include "game_folder.hpp"
#include "shell/common/archive.hpp"

inline std::string demo_effect_text() {
    const char* src = std::getenv("QX_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : ".") + "/demo/archives/data/bicubic.fx", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<unsigned char> effect_archive() {
    return archive_bytes({{"DID_BIC_FX", demo_effect_text()}});
}

// Writes the archive and a boot list naming it into the folder and mounts it.
inline void mount_effect_archive(const TempGameFolder& g) {
    g.write("QX_FX.DAT", effect_archive());
    g.write("QX_BOOT.DAT", "QX_FX.DAT\r\n");
    cls_filectrl_init();
    cls_filectrl_open_boot();
}
