// Message boxes answered OK at once, so that a fuzz target's damaged input never waits on a box.
#pragma once
#include "platform/msgbox.hpp"

class SilentBoxes final : public plat::BoxProvider {
public:
    SilentBoxes() { plat::msgbox_install(this); }
    plat::BoxResult show(const char*, const char*, plat::BoxIcon) override { return plat::BoxResult::ok; }
};
