// Message boxes recorded instead of shown, answered with a chosen result. Texts stay CP932, as the tests' own
// literals are.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.hpp"

class RecordedBoxes final : public plat::BoxProvider {
public:
    struct Box {
        std::string caption, text;
        plat::BoxIcon icon;
    };
    explicit RecordedBoxes(plat::BoxResult answer = plat::BoxResult::ok) : answer_(answer) {
        plat::msgbox_install(this);
    }
    ~RecordedBoxes() override { plat::msgbox_install(nullptr); }

    plat::BoxResult show(const char* caption, const char* text, plat::BoxIcon icon) override {
        boxes.push_back({caption ? caption : "", text ? text : "", icon});
        return answer_;
    }

    std::vector<Box> boxes;

private:
    plat::BoxResult answer_;
};
