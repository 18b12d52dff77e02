// paradat: builds the master data PARA_DAT from the UTF-8 tables of a folder (demo/para), checks it, and dumps an
// image back to tables.
//   paradat build <folder> <out>     build, validate, write
//   paradat check <file>             validate an image
//   paradat dump <file> <folder>     write the tables of an image
//   paradat selftest <folder> <work> build, dump into work, rebuild, compare byte for byte
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "tables.hpp"

namespace {

// Replaces what out held. False means the file could not be opened; an empty file that opens gives
// true and an empty vector, which is left for the later check to judge.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The bytes go to path + ".tmp" and take the real name only afterwards, so a failed write leaves
// an earlier file at path as it was. The inner block is there to close the stream before the
// rename.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

int refuse(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "paradat: %s\n", p.c_str());
    return 1;
}

// Returns 0 or the exit code, with the problems already printed, so a caller passes a nonzero
// result straight on. Validation runs only on an image that was built; a build stops at its first
// error, while validation can hand back a list.
int build_checked(const std::string& folder, std::vector<uint8_t>& image) {
    std::string error;
    if (!paradat::build_image(folder, image, error)) return refuse({error});
    std::vector<std::string> problems;
    if (!paradat::validate_image(image, problems)) return refuse(problems);
    return 0;
}

// Damaged copies of a good image, each of which the validation must refuse.
bool refuses_damage(const std::vector<uint8_t>& good) {
    // Address of record i of table k, from the offset the image's own directory gives. Nothing is
    // checked, so the good image must hold the records the cases name, such as picks 240 to 269.
    // It captures nothing, which lets it pass as the plain function pointer that apply takes.
    auto rec = [](std::vector<uint8_t>& img, uint32_t k, uint32_t i) {
        return img.data() + plat::rd_u32(img.data(), para::offset_word(k) * 4) + i * para::record_size(k);
    };
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&, uint8_t* (*)(std::vector<uint8_t>&, uint32_t, uint32_t));
    };
    const Damage damages[] = {
        {"table past the end",
         [](auto& img, auto) { plat::wr_u32(img.data(), para::count_word(para::TBL_QUEST) * 4, 1u << 30); }},
        {"thin chapter picks",
         [](auto& img, auto r) {
             for (uint32_t i = 240; i < 270; i++) plat::wr_u32(r(img, para::TBL_PICK, i), PICK::OFF_VALUES, 0);
         }},
        {"shop list of another type",
         [](auto& img, auto r) { plat::wr_u32(r(img, para::TBL_LIST, 0), LIST::OFF_TYPE, 2); }},
        {"33 resistances",
         [](auto& img, auto r) { std::memset(r(img, para::TBL_ITEM, 1) + ITEMD::OFF_RESIST, 1, 33); }},
        {"learning set without a record",
         [](auto& img, auto r) { plat::wr_u16(r(img, para::TBL_KIND, 8), KIND::OFF_LEARN_SETS, 999); }},
        {"five group members",
         [](auto& img, auto r) { plat::wr_u32(r(img, para::TBL_KIND_GROUP, 0), KGROUP::OFF_MEMBER_COUNT, 5); }},
        {"hero missing", [](auto& img, auto r) { r(img, para::TBL_KIND, 8)[KIND::OFF_NAME] = 0; }},
        {"name without an end",
         [](auto& img, auto r) { std::memset(r(img, para::TBL_SKILL, 1), 'A', SKL::NAME_LEN + SKL::DESC_LEN); }},
    };
    bool all = true;
    for (const Damage& d : damages) {
        // A fresh copy each time, so the damages do not add up and each one is judged alone. The
        // loop goes on after an accepted copy and names all such cases in one run.
        std::vector<uint8_t> img = good;
        d.apply(img, rec);
        std::vector<std::string> problems;
        if (paradat::validate_image(img, problems)) {
            std::fprintf(stderr, "paradat: a damaged image was accepted: %s\n", d.what);
            all = false;
        }
    }
    return all;
}

} // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    std::vector<uint8_t> image;
    std::string error;
    if (cmd == "build" && argc == 4) {
        if (int rc = build_checked(argv[2], image)) return rc;
        if (!write_file(argv[3], image)) return refuse({std::string("cannot write ") + argv[3]});
        return 0;
    }
    if (cmd == "check" && argc == 3) {
        if (!read_file(argv[2], image)) return refuse({std::string("cannot read ") + argv[2]});
        std::vector<std::string> problems;
        return paradat::validate_image(image, problems) ? 0 : refuse(problems);
    }
    if (cmd == "dump" && argc == 4) {
        if (!read_file(argv[2], image)) return refuse({std::string("cannot read ") + argv[2]});
        // dump_image opens its files in this folder but does not create it.
        std::filesystem::create_directories(argv[3]);
        return paradat::dump_image(image, argv[3], error) ? 0 : refuse({error});
    }
    if (cmd == "selftest" && argc == 4) {
        if (int rc = build_checked(argv[2], image)) return rc;
        std::filesystem::create_directories(argv[3]);
        if (!paradat::dump_image(image, argv[3], error)) return refuse({error});
        std::vector<uint8_t> again;
        if (int rc = build_checked(argv[3], again)) return rc;
        // Both images come from build_image, so a difference means the dumped tables lost or
        // changed something.
        if (again != image) return refuse({"the dumped tables do not rebuild the image byte for byte"});
        // No message is needed here, as refuses_damage has printed one for each accepted copy.
        if (!refuses_damage(image)) return 1;
        std::printf("paradat: %zu bytes rebuilt byte for byte\n", image.size());
        return 0;
    }
    std::fprintf(stderr, "usage: paradat build <folder> <out> | check <file> | dump <file> <folder> | "
                         "selftest <folder> <work>\n");
    // 2 stands for a wrong call, 1 for a problem with the data or the files.
    return 2;
}
