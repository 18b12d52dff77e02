// Replays every file of the seed folders given on the command line through the fuzz target, then a fixed series of
// damaged copies of each (bytes changed, cut short, stretched), so that builds without libFuzzer still run the
// parser over bad input under the sanitizers. The series is the same on every run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static uint32_t next_random(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

static int replay_damaged(const std::vector<uint8_t>& seed) {
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(seed.size());
    int runs = 0;
    std::vector<uint8_t> v; // one buffer for every round: a large seed is not allocated afresh each time
    for (int round = 0; round < 300; round++) {
        v.assign(seed.begin(), seed.end());
        int edits = 1 + next_random(state) % 4;
        for (int e = 0; e < edits; e++) {
            uint32_t r = next_random(state);
            switch (r % 5) {
            case 0: // flip a bit
                if (!v.empty()) v[next_random(state) % v.size()] ^= static_cast<uint8_t>(1u << (r >> 8) % 8);
                break;
            case 1: // an extreme byte
                if (!v.empty()) v[next_random(state) % v.size()] = (r >> 8) & 1 ? 0xFF : 0x00;
                break;
            case 2: // cut short
                if (!v.empty()) v.resize(next_random(state) % v.size());
                break;
            case 3: // an extreme 32-bit word
                if (v.size() >= 4) {
                    size_t at = next_random(state) % (v.size() - 3);
                    uint32_t w = (r >> 8) % 3 == 0 ? 0xFFFFFFFFu : (r >> 8) % 3 == 1 ? 0x7FFFFFFFu : next_random(state);
                    for (int k = 0; k < 4; k++) v[at + k] = static_cast<uint8_t>(w >> (8 * k));
                }
                break;
            default: // stretched with noise
                for (uint32_t k = 0, n = next_random(state) % 64; k < n; k++)
                    v.push_back(static_cast<uint8_t>(next_random(state)));
                break;
            }
        }
        LLVMFuzzerTestOneInput(v.data(), v.size());
        runs++;
    }
    return runs;
}

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; i++) {
        std::filesystem::path p(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(p)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(p);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            runs++;
            runs += replay_damaged(bytes);
        }
    }
    std::fprintf(stderr, "replayed %d inputs\n", runs);
    return runs > 0 ? 0 : 1;
}
