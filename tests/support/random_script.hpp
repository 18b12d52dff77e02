// Fixed draws in place of the game's three random sources while the object lives: rnd_get, rand_table_next (the
// kept table) and crt_rand (the runtime library's generator) each give the listed values in order. A source given
// no list stays the real generator, restarted from its starting state; a scripted source drawn past its list fails
// the test and answers 0. One script at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class RandomScript {
public:
    RandomScript();
    ~RandomScript();
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    // Each appends to its source's list.
    RandomScript& rnd(std::initializer_list<uint16_t> values);
    RandomScript& table(std::initializer_list<int32_t> values);
    RandomScript& crt(std::initializer_list<int> values);
    // The same from lists that tables of cases carry.
    RandomScript& rnd(const std::vector<uint16_t>& values);
    RandomScript& table(const std::vector<int32_t>& values);
    RandomScript& crt(const std::vector<int>& values);

    // Draws taken so far, and scripted draws not taken yet.
    size_t rnd_taken() const { return rnd_.next; }
    size_t table_taken() const { return table_.next; }
    size_t crt_taken() const { return crt_.next; }
    size_t rnd_left() const { return rnd_.values.size() - rnd_.next; }
    size_t table_left() const { return table_.values.size() - table_.next; }
    size_t crt_left() const { return crt_.values.size() - crt_.next; }

private:
    struct Source {
        std::vector<int64_t> values;
        size_t next = 0;
        int64_t draw(const char* name);
    };
    static uint16_t draw_rnd();
    static int32_t draw_table();
    static int draw_crt();
    Source rnd_, table_, crt_;
};
