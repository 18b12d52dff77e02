// mescomp: compiles the demo's story scripts into a message file of the archives.
//
//   mescomp build <out> <folder>    every *.txt of the folder, in name order, checked and compiled into one file
//   mescomp check <file>...         the files checked, nothing written
//
// A source is UTF-8 text (see script_source.hpp); the file holds CP932. Every problem is reported as
// "file:line: what" and nothing is written while there is one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lint.hpp"
#include "mes_writer.hpp"
#include "ui/event/mes_file_check.hpp"

namespace fs = std::filesystem;

namespace {

bool read_text(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

int refuse(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
}

// The scripts of the files, checked.
std::vector<SourceScript> load(const std::vector<std::string>& files, std::vector<std::string>* errors) {
    std::vector<SourceScript> scripts;
    for (const std::string& f : files) {
        std::string text;
        if (!read_text(f, &text))
            errors->push_back(f + ": cannot be read");
        else
            read_source(f, text, &scripts, errors);
    }
    lint_scripts(scripts, errors);
    return scripts;
}

} // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    std::vector<std::string> errors;
    if (verb == "check" && argc > 2) {
        load(std::vector<std::string>(argv + 2, argv + argc), &errors);
        return errors.empty() ? 0 : refuse(errors);
    }
    if (verb != "build" || argc != 4) {
        std::fprintf(stderr, "usage: mescomp build <out> <folder> | mescomp check <file>...\n");
        return 2;
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(argv[3], ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
    if (ec || files.empty()) return refuse({std::string(argv[3]) + ": no script sources"});
    std::sort(files.begin(), files.end());
    const std::vector<SourceScript> scripts = load(files, &errors);
    if (!errors.empty()) return refuse(errors);
    const std::vector<uint8_t> bytes = mes_file_write(scripts);
    char why[128];
    if (!mesf::check_file(bytes.data(), static_cast<uint32_t>(bytes.size()), why, sizeof(why)))
        return refuse({std::string("the file written would be refused: ") + why});
    if (!write_file(argv[2], bytes)) return refuse({std::string("cannot write ") + argv[2]});
    return 0;
}
