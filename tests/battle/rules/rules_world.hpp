// A bound world for the battle rules: master data with no records (the rules read none here), an empty save block
// on the home field, the stand-ins' answers cleared.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle_fixtures.hpp"
#include "data_fixtures.hpp"
#include "pending/call_record.hpp"

class RulesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(md.bind());
        battle_world_clear();
    }
    // How often the stand-in of that name (and arguments, when given) was called.
    static int64_t calls(const std::string& call) {
        const auto& c = stand_in_calls();
        return std::count(c.begin(), c.end(), call);
    }
    MasterData md;
};
