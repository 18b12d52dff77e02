// A temporary game folder for a fuzz target: made once, made the game folder and the current folder, removed at
// the end of the process.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "shell/main/boot.hpp"

class FuzzFolder {
public:
    FuzzFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxfuzzXXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        if (chdir(path_.c_str()) != 0) std::abort();
        std::snprintf(game_dir, sizeof(game_dir), "%s", path_.c_str());
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void write(const char* name, const void* data, size_t size) const {
        FILE* f = std::fopen(name, "wb");
        if (!f) return;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    void write(const char* name, const char* text) const { write(name, text, std::strlen(text)); }

private:
    std::string path_;
};
