// Dialogs answered at once with one button, whatever they are, and the names of the dialogs that were shown.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog/dialog.hpp"

class AnsweredDialogs final : public plat::dlg::Provider {
public:
    explicit AnsweredDialogs(int button = plat::dlg::kIdOk) : button_(button) { plat::dlg::install(this); }
    ~AnsweredDialogs() override { plat::dlg::install(nullptr); }

    int run(plat::dlg::Dialog& d, plat::dlg::Handler* h) override {
        shown.push_back(d.name);
        plat::dlg::Modal m(d, h);
        m.open();
        m.command(button_);
        if (!m.ended()) m.end(plat::dlg::kIdCancel);
        return m.result();
    }

    std::vector<std::string> shown;

private:
    int button_;
};
