// A texture given back is kept as a spare for the next of its kind for a while, with its pixel block, and both go
// back to the system once nothing has taken them for the keeping time: a screen that stands still holds neither.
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

} // namespace
