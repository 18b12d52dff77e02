/*
 * Gives a test a folder of its own by changing two things the whole process shares, the current
 * folder and game_dir. The constructor sets both and the destructor undoes them before deleting
 * the tree, so two of these objects must not overlap unless the later one dies first and game_dir
 * is no longer needed.
 */
#include "game_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "platform/text.hpp"
#include "shell/main/boot.hpp"

std::string make_temp_dir(const char* stem) {
    // mkdtemp replaces the six X characters in place, so it needs this writable copy, which then
    // holds the real name.
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

TempGameFolder::TempGameFolder(const std::string& stem) {
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd))) old_cwd_ = cwd;
    path_ = make_temp_dir(stem.c_str());
    std::string cp = plat::utf8_to_cp932(path_);
    // Leaves the last byte alone, so the text is terminated as long as that byte is already zero.
    std::strncpy(game_dir, cp.c_str(), sizeof(game_dir) - 1);
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempGameFolder::~TempGameFolder() {
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {}
    game_dir[0] = 0;
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempGameFolder::write(const std::string& rel, const std::vector<unsigned char>& bytes) const {
    std::filesystem::path p(file(rel));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempGameFolder::write(const std::string& rel, const std::string& bytes) const {
    write(rel, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::vector<unsigned char> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // The file was opened at its end, so tellg gives the size; its failure value -1 becomes 0.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// The folder should be an absolute path: the constructor has already changed the current folder,
// and a relative link target would be resolved from the temporary folder.
void TempGameFolder::link_game(const std::string& built) const {
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        if (name == "SAV" || name == "LOG.TXT" || entry.path().extension() == ".SAV") continue;
        // create_symlink throws when the name exists; remove accepts a missing name.
        std::filesystem::remove(file(name)); // the game's, not one the test made
        std::filesystem::create_symlink(entry.path(), file(name));
    }
}

std::vector<unsigned char> TempGameFolder::read(const std::string& rel) const {
    return read_file_bytes(file(rel));
}

bool TempGameFolder::exists(const std::string& rel) const {
    return std::filesystem::exists(file(rel));
}
