// A temporary game folder for a fuzz target: made once, made the game folder, removed at the end of the process
// however it ends. Its files are written and removed by their full paths: the process's working folder stays where
// the fuzzer was started, since libFuzzer reads its corpus folders and writes what it finds relative to it.
//
// libFuzzer leaves through _Exit on a finding, a timeout, an interrupt and a crash of the input, the sanitizers
// through their own exit, and neither runs a destructor or an exit handler. So a small shell started with the folder
// holds the read end of a pipe whose write end only this process holds: when the process is gone, however, the read
// sees the end of the pipe and the shell removes the folder. It runs in a session of its own, so that a Ctrl+C in
// the terminal does not end it before the process it waits for.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/main/boot.hpp"

extern char** environ;

class FuzzFolder {
public:
    FuzzFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxfuzzXXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        std::snprintf(game_dir, sizeof(game_dir), "%s", path_.c_str());
        watch();
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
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
    // The write end is closed on exec, so that no program this process starts keeps the pipe open; it stays open
    // until the process ends. Without a shell the folder is still removed on an ordinary exit.
    void watch() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t files;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, ends[0], 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const char* argv[] = {"sh", "-c", "read -r _; rm -rf -- \"$1\"", "sh", path_.c_str(), nullptr};
        pid_t pid = 0;
        const bool started =
            posix_spawn(&pid, "/bin/sh", &files, &attributes, const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        close(ends[0]);
        if (!started) close(ends[1]);
    }

    std::string path_;
};
