// A temporary game folder for a fuzz target: made once, made the game folder, removed at the end of the process. Its
// files are written and removed by their full paths: the process's working folder stays where the fuzzer was
// started, since libFuzzer reads its corpus folders and writes what it finds relative to it.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/main/boot.hpp"

class FuzzFolder {
public:
    FuzzFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxfuzzXXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        std::snprintf(game_dir, sizeof(game_dir), "%s", path_.c_str());
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The full path of a file of the folder ("SAV/QX_001.SAV").
    std::string path(const char* name) const { return path_ + "/" + name; }
    void write(const char* name, const void* data, size_t size) const {
        FILE* f = std::fopen(path(name).c_str(), "wb");
        if (!f) return;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    void write(const char* name, const char* text) const { write(name, text, std::strlen(text)); }
    void write(const char* name, const std::string& bytes) const { write(name, bytes.data(), bytes.size()); }
    void write(const char* name, const std::vector<unsigned char>& bytes) const {
        write(name, bytes.data(), bytes.size());
    }
    void remove(const char* name) const { std::remove(path(name).c_str()); }
    void make_folder(const char* name) const {
        std::error_code ec;
        std::filesystem::create_directories(path(name), ec);
    }

private:
    std::string path_;
};
