// tonegen: writes the generated tones of a list into a folder.
// Usage: tonegen <list> <folder>. Each line of the list: <file> <wav|ogg> <frequency Hz> <milliseconds> <rate>
// <channels>; blank lines and lines starting with '#' are skipped. A file may name a sub-folder ("bgm/x.ogg").
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tone.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tonegen <list> <folder>\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "tonegen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::filesystem::path folder(argv[2]);
    std::string line;
    int line_no = 0;
    while (std::getline(list, line)) {
        line_no++;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string file, kind;
        ToneSpec spec{0, 0, 0, 0, 0.5};
        if (!(in >> file >> kind >> spec.frequency >> spec.milliseconds >> spec.rate >> spec.channels) ||
            (kind != "wav" && kind != "ogg") || (spec.channels != 1 && spec.channels != 2) || spec.rate == 0) {
            std::fprintf(stderr, "tonegen: %s:%d: bad line\n", argv[1], line_no);
            return 1;
        }
        std::vector<uint8_t> bytes = kind == "wav" ? tone_wav(spec) : tone_ogg(spec);
        if (bytes.empty()) {
            std::fprintf(stderr, "tonegen: %s:%d: the encoder refused the format\n", argv[1], line_no);
            return 1;
        }
        std::filesystem::path out = folder / file;
        std::filesystem::create_directories(out.parent_path());
        std::ofstream f(out, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "tonegen: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
