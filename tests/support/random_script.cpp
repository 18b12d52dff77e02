/*
 * Installs hooks that answer the game's random draws from lists. The constructor makes the script
 * the active one and resets the three generators; rnd, table and crt append values and set the
 * hook of their source; each hook then finds the script through the active pointer and takes its
 * next value. The destructor removes the hooks and resets the generators again, so the next test
 * starts from the same state.
 */
#include "random_script.hpp"

#include <gtest/gtest.h>

#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {
RandomScript* active = nullptr;
} // namespace

RandomScript::RandomScript() {
    EXPECT_EQ(active, nullptr) << "only one random script at a time";
    active = this;
    rnd_state = {};
    // The C library rule: rand without a srand call behaves as after srand(1).
    crt_rand_state = 1;
    rand_table_pos = 0;
}

RandomScript::~RandomScript() {
    rnd_get_fixed = nullptr;
    rand_table_fixed = nullptr;
    crt_rand_fixed = nullptr;
    rnd_state = {};
    crt_rand_state = 1;
    rand_table_pos = 0;
    active = nullptr;
}

int64_t RandomScript::Source::draw(const char* name) {
    // The failure does not stop the test, so a value must still be returned; next stays at the end
    // of the list.
    if (next >= values.size()) {
        ADD_FAILURE() << name << " drawn more often than the script's " << values.size() << " values";
        return 0;
    }
    return values[next++];
}

// Static, with no object of its own, hence the way through active.
uint16_t RandomScript::draw_rnd() {
    return static_cast<uint16_t>(active->rnd_.draw("rnd_get"));
}
int32_t RandomScript::draw_table() {
    return static_cast<int32_t>(active->table_.draw("rand_table_next"));
}
int RandomScript::draw_crt() {
    return static_cast<int>(active->crt_.draw("crt_rand"));
}

RandomScript& RandomScript::rnd(std::initializer_list<uint16_t> values) {
    rnd_.values.insert(rnd_.values.end(), values.begin(), values.end());
    // Set even for an empty list, which makes the very first draw a failure.
    rnd_get_fixed = draw_rnd;
    return *this;
}
RandomScript& RandomScript::table(std::initializer_list<int32_t> values) {
    table_.values.insert(table_.values.end(), values.begin(), values.end());
    rand_table_fixed = draw_table;
    return *this;
}
RandomScript& RandomScript::crt(std::initializer_list<int> values) {
    crt_.values.insert(crt_.values.end(), values.begin(), values.end());
    crt_rand_fixed = draw_crt;
    return *this;
}
RandomScript& RandomScript::rnd(const std::vector<uint16_t>& values) {
    rnd_.values.insert(rnd_.values.end(), values.begin(), values.end());
    rnd_get_fixed = draw_rnd;
    return *this;
}
RandomScript& RandomScript::table(const std::vector<int32_t>& values) {
    table_.values.insert(table_.values.end(), values.begin(), values.end());
    rand_table_fixed = draw_table;
    return *this;
}
RandomScript& RandomScript::crt(const std::vector<int>& values) {
    crt_.values.insert(crt_.values.end(), values.begin(), values.end());
    crt_rand_fixed = draw_crt;
    return *this;
}
