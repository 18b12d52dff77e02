// A texture given back is kept as a spare for the next of its kind for a while, with its pixel block, and both go
// back to the system once nothing has taken them for the keeping time: a screen that stands still holds neither.
// However many a screen lets go, the spares stay within the device's bound: the sixteen latest, 32 MB at most.
#include <vector>

#include "fake_clock.hpp"
#include "gpu_fixture.hpp"
#include "platform/zeroed_bytes.hpp"

namespace {

using namespace gpu_test;

constexpr uint32_t kSide = 512; // its pixel block is one of the large ones, kept beside the spare
constexpr uint64_t kBytes = uint64_t{kSide} * kSide * 4;

class KeptSpares : public DeviceTest {
protected:
    void SetUp() override {
        open(64, 32);
        if (HasFatalFailure()) return;
        plat::zeroed_bytes_trim(0); // what earlier tests left kept
        ASSERT_EQ(spare_textures(dev_).count, 0u);
        Texture* t = texture(kSide, kSide, std::vector<Color>(kSide * kSide, argb(255, 10, 20, 30)));
        ASSERT_NE(t, nullptr);
        t->Release();
        ASSERT_EQ(spare_textures(dev_).count, 1u);
        ASSERT_EQ(spare_textures(dev_).bytes, kBytes);
        ASSERT_GE(plat::zeroed_bytes_kept(), kBytes);
    }
    void present() {
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    }
    FakeClock clock;
};

TEST_F(KeptSpares, PresentedPastTheKeepingTimeTheSpareAndItsBlockAreGivenBack) {
    for (uint64_t ms = 0; ms <= plat::kZeroedKeptMs + 100; ms += 100) {
        present();
        clock.advance_ms(100);
    }
    EXPECT_EQ(spare_textures(dev_).count, 0u);
    EXPECT_EQ(spare_textures(dev_).bytes, 0u);
    EXPECT_EQ(plat::zeroed_bytes_kept(), 0u);
}

TEST_F(KeptSpares, PresentedAtOnceTheSpareAndItsBlockAreStillKept) {
    present();
    present();
    EXPECT_EQ(spare_textures(dev_).count, 1u);
    EXPECT_EQ(spare_textures(dev_).bytes, kBytes);
    EXPECT_GE(plat::zeroed_bytes_kept(), kBytes);
}

class SpareBound : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }
};

TEST_F(SpareBound, StaysWithinSixteenTexturesAndThirtyTwoMegabytesWhateverIsGivenBack) {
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
        EXPECT_EQ(spare_textures(dev_).bytes, c.kept) << c.count << " of " << c.side << " x " << c.side;
    }
}

} // namespace
