// A temporary tree for updater runs: the current folder (update.ini and the source folder GAME), a key store under
// a temporary XDG_CONFIG_HOME naming the install folder, and a listing of every entry below a folder.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>

#include "game_folder.hpp"
#include "scoped_env.hpp"

// The key store lives under a temporary XDG_CONFIG_HOME for the test's length.
struct ConfigHome : ScopedEnv {
    explicit ConfigHome(const std::string& dir) : ScopedEnv("XDG_CONFIG_HOME", dir) {}
};

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below a folder (relative path) with its kind, permission bits and contents; links are listed as their
// targets and not followed.
inline std::map<std::string, std::string> tree_listing(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        const std::string rel = path.substr(root.size() + 1);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        char mode[8];
        std::snprintf(mode, sizeof(mode), "%04o ", static_cast<unsigned>(st.st_mode & 07777));
        if (S_ISLNK(st.st_mode))
            out[rel] = "link -> " + fs::read_symlink(it->path()).string();
        else if (S_ISREG(st.st_mode))
            out[rel] = std::string("file ") + mode + read_text(path);
        else if (S_ISDIR(st.st_mode))
            out[rel] = std::string("dir ") + mode;
        else if (S_ISFIFO(st.st_mode))
            out[rel] = "pipe";
        else
            out[rel] = "other";
    }
    return out;
}

struct UpdateTree {
    TempGameFolder tmp; // the current folder: update.ini and the source folder GAME
    ConfigHome config{tmp.file("config")};

    UpdateTree() {
        write_store("Software\\TAVOLINSOFT\\QX", tmp.file("install"));
        std::filesystem::create_directories(tmp.file("install/data"));
        std::filesystem::create_directories(tmp.file("outside"));
    }
    void write_store(const std::string& key, const std::string& folder) {
        tmp.write("config/qx/keystore", "# key store\n" + key + "\tGAMEPATH\tsz\t" + folder + "\n");
    }
};
