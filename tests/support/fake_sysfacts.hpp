// Machine facts chosen by the test, installed while the object lives.
#pragma once
#include "platform/sysfacts.hpp"

// Answers the platform's machine queries from public fields, read anew at each query, so a test
// may change them while the object is installed. Where a has_ flag is false, that query returns
// false and leaves the caller's struct untouched. The destructor installs null, not the previous
// source, so lives must not overlap.
class FakeSysFacts final : public plat::SysFacts {
public:
    FakeSysFacts() { plat::sysfacts_install(this); }
    ~FakeSysFacts() override { plat::sysfacts_install(nullptr); }

    plat::OsFacts os() override { return os_facts; }
    plat::CpuFacts cpu() override { return cpu_facts; }
    plat::MemoryFacts memory() override { return memory_facts; }
    bool display_mode(plat::DisplayModeFacts* out) override {
        if (has_display_mode) *out = display;
        return has_display_mode;
    }
    bool adapter(plat::AdapterFacts* out) override {
        if (has_adapter) *out = adapter_facts;
        return has_adapter;
    }

    plat::OsFacts os_facts;
    plat::CpuFacts cpu_facts;
    plat::MemoryFacts memory_facts;
    bool has_display_mode = true;
    plat::DisplayModeFacts display;
    bool has_adapter = true;
    plat::AdapterFacts adapter_facts;
};
