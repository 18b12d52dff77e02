// The textures the OpenGL device keeps given back for the next of their size stay within its bound however many a
// screen lets go: the sixteen latest at most, and no more than 32 MB of them.
#include <vector>

#include "gpu_fixture.hpp"

namespace {

using namespace gpu_test;

class SpareTextures : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }
};

TEST_F(SpareTextures, StayWithinSixteenTexturesAndThirtyTwoMegabytesWhateverIsGivenBack) {
    constexpr uint64_t kMostBytes = 32ull << 20;
    const struct {
        uint32_t side, count;
        uint64_t kept; // what the device keeps of them
    } cases[] = {
        {256, 40, 16ull * 256 * 256 * 4}, // small ones: the sixteen latest
        {1024, 12, kMostBytes},           // 4 MB each: eight fill the bytes, the others' spares make room
    };
    for (const auto& c : cases) {
        std::vector<Texture*> made(c.count, nullptr);
        for (Texture*& t : made)
            ASSERT_EQ(dev_->CreateTexture(c.side, c.side, 1, 0, FMT_A8R8G8B8, POOL_DEFAULT, &t), OK) << c.side;
        for (Texture* t : made) t->Release();
        EXPECT_EQ(spare_texture_bytes(dev_), c.kept) << c.count << " of " << c.side << " x " << c.side;
    }
}

} // namespace
