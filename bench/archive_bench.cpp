// Label lookups over a full-size label table (every picture and sound load asks twice) and the seen-picture
// list's scan (the gallery asks it for each picture of a page).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/fileok.hpp"
#include "shell/main/boot.hpp"

namespace archive_bench {

// Both benchmarks share one Folder, built on the first call to folder() and kept until the program
// ends. Its constructor moves the process into a temporary directory, writes the files there and
// then runs the archive and seen-list set-up, so each benchmark calls folder() before its loop and
// times look-ups only.
constexpr uint32_t kLabels = 30000;

// Splits the index into a group and a two-digit rest, both zero-padded: 29999 gives
// CID_EV00299_99, so no two indexes below kLabels share a label.
std::string label_of(uint32_t i) {
    char s[32];
    std::snprintf(s, sizeof(s), "CID_EV%05u_%02u", i / 100, i % 100);
    return s;
}

// A game folder with one archive of kLabels one-byte entries and a full seen-picture list, mounted once.
struct Folder {
    Folder() {
        path = (std::filesystem::temp_directory_path() / "qxbenchXXXXXX").string();
        // mkdtemp fills in the X's inside path itself, so the destructor later removes the real
        // directory. The chdir matters because write() uses bare file names.
        if (!mkdtemp(path.data()) || chdir(path.c_str()) != 0) return;
        std::snprintf(game_dir, sizeof(game_dir), "%s", path.c_str());
        // The extra byte at the end is the data that all entries share.
        std::vector<uint8_t> a(SIZE_ARCHIVE_HEADER + kLabels * SIZE_ARCHIVE_ENTRY + 1, 0);
        plat::wr_u32(a.data(), OFF_ARCHIVE_ENTRY_COUNT, kLabels);
        plat::wr_u32(a.data(), OFF_ARCHIVE_TABLE_OFFSET, SIZE_ARCHIVE_HEADER);
        for (uint32_t i = 0; i < kLabels; i++) {
            uint8_t* e = a.data() + SIZE_ARCHIVE_HEADER + i * SIZE_ARCHIVE_ENTRY;
            std::string l = label_of(i);
            std::copy(l.begin(), l.end(), e);
            plat::wr_u32(e, OFF_ARCHIVE_ENTRY_OFFSET, static_cast<uint32_t>(a.size() - 1));
            plat::wr_u32(e, OFF_ARCHIVE_ENTRY_SIZE, 1);
        }
        write("QX_A.DAT", a);
        write("QX_BOOT.DAT", std::vector<uint8_t>{'Q', 'X', '_', 'A', '.', 'D', 'A', 'T', '\n'});
        std::vector<uint8_t> seen(FILEOK_FILE_SIZE, 0);
        for (uint32_t i = 0; i < FILEOK_RECORD_COUNT; i++) {
            std::string l = label_of(i);
            std::copy(l.begin(), l.end(), seen.begin() + i * FILEOK_RECORD_SIZE);
        }
        write("QX_FILE.SAV", seen);
        cls_filectrl_init();
        cls_filectrl_open_boot();
        fileok_init();
    }
    ~Folder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const char* name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(name, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string path;
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_LabelLookup(benchmark::State& state) {
    folder();
    std::string hit = label_of(kLabels - 1);
    CLS_FILECTRL_FIND f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cls_filectrl_lookup(hit.c_str(), &f));
        // Every label starts with CID_EV, so this one is a sure miss; one iteration times a hit
        // and a miss together.
        benchmark::DoNotOptimize(cls_filectrl_exists("CID_NOT_THERE"));
    }
}
BENCHMARK(BM_LabelLookup);

void BM_SeenPictureFind(benchmark::State& state) {
    folder();
    // The last record of a full list, so a front-to-back scan passes all the others first.
    std::string last = label_of(FILEOK_RECORD_COUNT - 1);
    for (auto _ : state) benchmark::DoNotOptimize(fileok_find(last.c_str()));
}
BENCHMARK(BM_SeenPictureFind);

} // namespace archive_bench
