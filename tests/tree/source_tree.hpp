// The repository's C++ sources as the checks of the tree walk them: every .cpp and .hpp below the root, build
// trees (build* at the top, or any folder holding a CMakeCache.txt) and hidden folders left out, each named by its
// path from the root with forward slashes.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path source_root() {
    const char* src = std::getenv("QX_SOURCE_DIR");
    return src ? src : ".";
}

inline std::vector<std::string> source_files(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        if (it->is_directory()) {
            bool build = (it.depth() == 0 && name.rfind("build", 0) == 0) || fs::exists(it->path() / "CMakeCache.txt");
            if (name[0] == '.' || build) it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}
