// A temporary game folder for one test: made empty, made the game folder and the current folder, removed after.
#pragma once
#include <string>
#include <vector>

// A new empty folder in the temporary folder, named from the stem; the caller removes it.
std::string make_temp_dir(const char* stem);

// A file's bytes, read in one piece; none when it cannot be read.
std::vector<unsigned char> read_file_bytes(const std::string& path);

class TempGameFolder {
public:
    // Its name starts with the stem (a run that must tell its folders apart gives its own).
    explicit TempGameFolder(const std::string& stem = "qxgame");
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& path() const { return path_; } // on disk (UTF-8)
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }
    void write(const std::string& rel, const std::vector<unsigned char>& bytes) const;
    void write(const std::string& rel, const std::string& bytes) const;
    std::vector<unsigned char> read(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    // Links everything the built game folder holds but its saves and log (the archives, the maps, the music), so
    // that the game reads the demo here and nothing it writes lands in the built folder, where the played flows
    // would find it.
    void link_game(const std::string& built) const;

private:
    std::string path_;
    std::string old_cwd_;
};
