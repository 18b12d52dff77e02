// The demo archives mounted and their master data loaded, as the game loads it at its start; unbound afterwards.
#pragma once
#include <gtest/gtest.h>

#include "data/para_dat.hpp"
#include "demo_archives.hpp"

class DemoPara : public DemoArchives {
protected:
    void SetUp() override {
        DemoArchives::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
    }
    void TearDown() override {
        para_dat_unbind();
        DemoArchives::TearDown();
    }
};
