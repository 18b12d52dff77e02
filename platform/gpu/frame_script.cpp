#include "platform/gpu/frame_script.hpp"

#include <algorithm>
#include <cstddef>

namespace plat::gpu {

bool FrameScript::step(const StepKey& key) {
    const std::vector<uint8_t>& k = key.bytes();
    if (mode_ == Mode::holding) {
        if (held_ >= last_ends_.size()) return false;
        const size_t begin = held_ ? last_ends_[held_ - 1] : 0, end = last_ends_[held_];
        if (end - begin != k.size() ||
            !std::equal(k.begin(), k.end(), last_.begin() + static_cast<std::ptrdiff_t>(begin)))
            return false;
        held_++;
        return true;
    }
    if (!repeatable_) return false; // a frame that can be no script need not be written down
    if (steps_.size() + k.size() > kMostBytes) {
        unrepeatable(); // longer than any frame worth holding; and a program that never presents keeps no log
        steps_.clear();
        ends_.clear();
        return false;
    }
    steps_.insert(steps_.end(), k.begin(), k.end());
    ends_.push_back(steps_.size());
    return false;
}

void FrameScript::sent(bool same_steps) {
    if (mode_ != Mode::holding) return;
    if (same_steps) back_off(); // the script's own steps need what it draws (a read): holding it gains little
    // The frame so far is the script's first steps.
    const size_t bytes = held_ ? last_ends_[held_ - 1] : 0;
    steps_.assign(last_.begin(), last_.begin() + static_cast<std::ptrdiff_t>(bytes));
    ends_.assign(last_ends_.begin(), last_ends_.begin() + static_cast<std::ptrdiff_t>(held_));
    held_ = 0;
    mode_ = Mode::live;
}

void FrameScript::back_off() {
    rest_ = next_rest_;
    next_rest_ = std::min(next_rest_ * 2, kMostRest);
}

void FrameScript::wrote(uint32_t gl_name, const WrittenTexture& t) {
    written_[gl_name] = t;
}

void FrameScript::begin_frame() {
    steps_.clear();
    ends_.clear();
    written_.clear();
    repeatable_ = true;
    held_ = 0;
}

FrameScript::End FrameScript::end_frame() {
    if (mode_ == Mode::holding) {
        // The Present closes every script, so the frame that matched it matched it whole.
        begin_frame();
        return End::skipped;
    }
    const bool same = repeatable_ && last_repeatable_ && ends_ == last_ends_ && steps_ == last_;
    std::swap(steps_, last_);
    std::swap(ends_, last_ends_);
    last_repeatable_ = repeatable_;
    if (mode_ == Mode::checking) {
        // Every texture this frame wrote must have been kept before it ran.
        bool comparable = same;
        for (const auto& [name, t] : written_) {
            auto at = kept_.find(name);
            comparable = comparable && at != kept_.end() && at->second.width == t.width &&
                         at->second.height == t.height && at->second.format == t.format;
        }
        if (comparable) {
            report_ = written_;
            begin_frame();
            return End::compare;
        }
        checked(false);
        return End::shown;
    }
    if (!same) rest_ = 0, next_rest_ = kFirstRest; // another script: nothing is known of it yet
    if (rest_ > 0) rest_--;
    if (same && rest_ == 0) {
        kept_ = report_ = written_;
        mode_ = Mode::checking;
        begin_frame();
        return End::snapshot;
    }
    begin_frame();
    return End::shown;
}

void FrameScript::checked(bool unchanged) {
    if (unchanged) {
        mode_ = Mode::holding;
        next_rest_ = kFirstRest;
    } else {
        mode_ = Mode::live;
        back_off();
    }
    kept_.clear();
    report_.clear();
    begin_frame();
}

void FrameScript::forget() {
    mode_ = Mode::live;
    steps_.clear();
    ends_.clear();
    last_.clear();
    last_ends_.clear();
    last_repeatable_ = false;
    kept_.clear();
    report_.clear();
    rest_ = 0;
    next_rest_ = kFirstRest;
    begin_frame();
}

} // namespace plat::gpu
