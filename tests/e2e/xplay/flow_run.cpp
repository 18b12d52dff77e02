#include "flow_run.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <time.h>

#include "archive_misses.hpp"
#include "child_process.hpp"
#include "game_folder.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"
#include "run_folders.hpp"
#include "screen_capture.hpp"
#include "shell/main/boot.hpp"
#include "text_lines.hpp"
#include "x_server.hpp"
#include "x_window.hpp"

namespace fs = std::filesystem;

namespace {

using Picture = std::vector<uint8_t>;

constexpr double kWindowBound = 60; // from the start to the shown window: the sanitizers make the start slow
// A key or button is held until the program has read it in two frames, and this long at least; a program that
// draws nothing for kModalSeconds after the press is in a loop of its own; kHoldLimit bounds a slow one.
constexpr double kHoldSeconds = 0.1, kModalSeconds = 3, kHoldLimit = 20;
// A wait's bound in seconds stands for the program's frames at its rate; past its bound, a wait still gives a
// loaded machine the frames the bound stands for, until a quarter of that pace.
constexpr double kFramesPerSecond = 60, kSlowestPace = 4;
constexpr int kDragMoves = 8;
constexpr const char* kStartAnswers = "dialog VB_KIDOU_EX\n  press 1\n"; // OK on the row the system file names

double now_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string seconds_text(double s) {
    char b[32];
    std::snprintf(b, sizeof(b), "%g s", s);
    return b;
}

int button_number(const std::string& name) {
    return name == "left" ? 1 : name == "middle" ? 2 : 3;
}

class FlowPlay {
public:
    FlowPlay(const Flow& flow, bool update) : flow_(flow), update_(update) {
        const char* out = std::getenv("TEST_OUTPUT_DIR");
        out_dir_ = out ? out : ".";
    }
    ~FlowPlay() {
        // The program first, then the connection, then the server: nothing is left running.
        program_.stop();
        driver_.reset();
        server_.stop();
        std::error_code ec;
        if (!run_dir_.empty()) fs::remove_all(run_dir_, ec);
    }

    void play() {
        play_steps();
        // A label a run asked the archives for and missed fails the flow, however its play ended: every run's log
        // is read, the last one's here.
        if (game_) missed_.merge(archive_misses(game_->file("LOG.TXT")));
        fail_archive_misses(missed_);
    }

    FlowProcesses processes() const { return {program_.pid(), server_.pid(), server_.lock_file()}; }

private:
    void play_steps() {
        if (!start()) return;
        for (const FlowStep& s : flow_.steps)
            if (!step(s)) return;
        if (!exit_waited_) {
            FlowStep implied{0, "wait exit 0 (implied after the last step)", "wait", {"exit", "0"}, kExitBound};
            if (!step(implied)) return;
        }
        const fs::path expected = flow_.folder / "expected";
        if (fs::exists(expected)) check_expected_files(*game_, expected, compared_, update_);
    }

    // --- the start -----------------------------------------------------------------------------------------------
    bool start() {
        std::string error;
        game_ = std::make_unique<TempGameFolder>();
        if (!lay_out_run_folder(*game_, flow_.folder / "start", true, &error)) return fail_start(error);
        run_dir_ = make_temp_dir("qxplay");
        fs::create_directories(run_dir_ + "/config");
        fs::create_directories(run_dir_ + "/runtime");
        chmod((run_dir_ + "/runtime").c_str(), 0700);
        answers_ = run_dir_ + "/answers.txt";
        if (fs::exists(flow_.folder / "answers.txt"))
            fs::copy_file(flow_.folder / "answers.txt", answers_);
        else
            std::ofstream(answers_) << kStartAnswers;

        if (!server_.start(run_dir_, &error)) return fail_start(error);
        driver_ = std::make_unique<XWindowDriver>();
        if (!driver_->connect(server_, &error)) return fail_start(error);
        return launch({0, "the start", "start", {}, 0});
    }

    // The program started in the game folder; true once its window is shown.
    bool launch(FlowStep s) {
        if (program_.running()) return fail(s, "the program is still running");
        ChildStart how;
        how.program = game_->file("QX");
        how.cwd = game_->path();
        how.output = output_ = run_dir_ + "/program_" + std::to_string(++runs_) + ".txt";
        how.env = environment_without({"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
                                       "QX_ANSWERS", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "ASAN_OPTIONS", "QX_MAPEDIT",
                                       "QX_STILL_RANDOM"});
        // In a sanitizer build the leak check at the program's end often crashes on the X11 path: it scans a
        // thread-storage entry of a library loaded at run time that is no longer valid, and the exit code then says
        // failure. Leaks are the in-process runs' concern; memory errors are still caught here.
        const char* asan = std::getenv("ASAN_OPTIONS");
        how.env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                          "detect_leaks=0");
        for (std::string v :
             {"DISPLAY=" + server_.display(), "XAUTHORITY=" + server_.auth_file(), std::string("SDL_VIDEODRIVER=x11"),
              std::string("SDL_AUDIODRIVER=dummy"), "QX_ANSWERS=" + answers_, "XDG_CONFIG_HOME=" + run_dir_ + "/config",
              "XDG_RUNTIME_DIR=" + run_dir_ + "/runtime"})
            how.env.push_back(v);
        // The flow's own settings (environment.txt: NAME=value a line), such as the map editor's switch.
        for (const std::string& line : read_lines((flow_.folder / "environment.txt").string()))
            if (line.find('=') != std::string::npos && line[0] != '#') how.env.push_back(line);
        // Each start writes LOG.TXT anew: the earlier run's is put aside, so that no wait finds its lines.
        std::error_code ec;
        if (game_->exists("LOG.TXT")) {
            missed_.merge(archive_misses(game_->file("LOG.TXT")));
            fs::rename(game_->file("LOG.TXT"), run_dir_ + "/LOG_" + std::to_string(runs_ - 1) + ".TXT", ec);
        }
        log_cursor_ = 0;
        last_seen_ = {};
        std::string error;
        if (!program_.start(how, &error)) return fail(s, error);
        driver_->forget_window();
        exit_waited_ = false;
        const std::string title = plat::cp932_to_utf8(kGameTitle);
        s.bound = kWindowBound;
        return wait_until(s, "no window \"" + title + "\" was shown",
                          [&] { return driver_->find_window(program_.pid(), title); });
    }

    bool fail_start(const std::string& why) {
        ADD_FAILURE() << flow_.name << ": the start failed: " << why;
        return false;
    }

    // --- steps ---------------------------------------------------------------------------------------------------
    bool step(const FlowStep& s) {
        const std::vector<std::string>& a = s.args;
        if (s.verb == "wait") return wait_step(s);
        if (s.verb == "key" || s.verb == "keydown" || s.verb == "keyup") {
            unsigned long sym = key_symbol(a[0]);
            const int times = s.verb == "key" && a.size() == 2 ? std::stoi(a[1]) : 1;
            for (int i = 0; i < times; i++) {
                if (s.verb != "keyup" && !driver_->key(sym, true)) return fail(s, "the key cannot be pressed");
                if (s.verb == "key") hold();
                if (s.verb != "keydown" && !driver_->key(sym, false)) return fail(s, "the key cannot be released");
                if (i + 1 < times) hold(); // let go as long as it was held: each press is one
            }
            return true;
        }
        if (s.verb == "window") return to_window(s);
        if (s.verb == "meanwhile") {
            meanwhile_ = FlowStep{s.line, s.text, a[1], {a.begin() + 2, a.end()}, 0};
            meanwhile_frames_ = std::stoull(a[0]);
            return true;
        }
        if (s.verb == "move") return driver_->pointer(std::stoi(a[0]), std::stoi(a[1])) || fail(s, "no pointer move");
        if (s.verb == "click" || s.verb == "buttondown" || s.verb == "buttonup") {
            const int b = button_number(a[0]);
            if (a.size() == 3 && !driver_->pointer(std::stoi(a[1]), std::stoi(a[2]))) return fail(s, "no pointer move");
            if (s.verb != "buttonup" && !driver_->button(b, true)) return fail(s, "the button cannot be pressed");
            if (s.verb == "click") hold();
            if (s.verb != "buttondown" && !driver_->button(b, false)) return fail(s, "the button cannot be released");
            return true;
        }
        if (s.verb == "tap") {
            if (a.size() == 3 && !driver_->pointer(std::stoi(a[1]), std::stoi(a[2]))) return fail(s, "no pointer move");
            return driver_->tap(button_number(a[0])) || fail(s, "the button cannot be tapped");
        }
        if (s.verb == "drag") return drag(s);
        if (s.verb == "capture") {
            std::string error;
            Picture p = picture(&error);
            if (p.empty()) return fail(s, error);
            const Part part = part_of(a, 1);
            int w = 0, h = 0;
            const Picture shown = cut(p, part, &w, &h);
            if (shown.empty()) return fail(s, "the part lies outside the picture");
            compare(s, a[0], shown, w, h);
            return true;
        }
        if (s.verb == "wheel") {
            const int notches = std::stoi(a[0]);
            return driver_->wheel(notches) || fail(s, "the wheel cannot turn");
        }
        if (s.verb == "start") {
            FlowStep ended{s.line, "wait exit 0 (implied before \"start\")", "wait", {"exit", "0"}, kExitBound};
            return (exit_waited_ || step(ended)) && launch(s);
        }
        if (s.verb == "set") {
            // The game folder's files change only while the program is not running.
            FlowStep ended{s.line, "wait exit 0 (implied before \"set\")", "wait", {"exit", "0"}, kExitBound};
            if (!exit_waited_ && !step(ended)) return false;
            std::string error;
            return set_record_field(*game_, a[0], a[1], std::stoll(a[2]), &error) || fail(s, error);
        }
        if (s.verb == "close") {

            std::string error;
            return driver_->close_box(&error) || fail(s, error);
        }
        if (s.verb == "terminate") return kill(program_.pid(), SIGTERM) == 0 || fail(s, "no program to ask");
        return fail(s, "no such step");
    }

    // The steps that follow go to another window of the program: a dialog's own, or (no title) the game's again.
    bool to_window(const FlowStep& s) {
        const bool game = s.args.empty();
        const std::string title = game ? plat::cp932_to_utf8(kGameTitle) : s.args[0];
        last_seen_ = {}; // a change is a change of this window's picture
        return wait_until(s, "no window \"" + title + "\" was shown",
                          [&] { return driver_->find_window(program_.pid(), title, game); });
    }

    // The window's picture now, its size kept for the comparisons.
    Picture picture(std::string* error) { return driver_->picture(error, &picture_w_, &picture_h_); }

    // Held until the program has read it in two frames: it reads its input once a frame, at the frame's start, and
    // the frame under way at the press may have read it already, so three frames must end; a key seen in one frame
    // only is a press with no hold and no repeat, which moves no cursor and leaves the keyboard mode off. A loaded
    // machine may take seconds for that. A program that draws nothing at all after the press (a modal loop of its
    // own, such as the menu strip's) gets the release after kModalSeconds.
    void hold() {
        const uint64_t from = driver_->frames();
        const double t0 = now_seconds();
        while (true) {
            const double held = now_seconds() - t0;
            const uint64_t drawn = driver_->frames() - from;
            if ((drawn >= 3 && held >= kHoldSeconds) || (drawn == 0 && held >= kModalSeconds) || held >= kHoldLimit)
                break;
            driver_->pump(5);
        }
    }

    bool drag(const FlowStep& s) {
        const std::vector<std::string>& a = s.args;
        const int b = button_number(a[0]);
        const int x0 = std::stoi(a[1]), y0 = std::stoi(a[2]), x1 = std::stoi(a[3]), y1 = std::stoi(a[4]);
        if (!driver_->pointer(x0, y0) || !driver_->button(b, true)) return fail(s, "the drag cannot start");
        hold();
        for (int i = 1; i <= kDragMoves; i++) {
            const int x = x0 + (x1 - x0) * i / kDragMoves, y = y0 + (y1 - y0) * i / kDragMoves;
            if (!driver_->pointer(x, y)) return fail(s, "the pointer cannot move");
            const uint64_t from = driver_->frames();
            const double t0 = now_seconds();
            while (driver_->frames() == from && now_seconds() - t0 < kModalSeconds) driver_->pump(5);
        }
        hold();
        return driver_->button(b, false) || fail(s, "the button cannot be released");
    }

    // A wait with the answer of a meanwhile step before it: the answer is done each time the picture has stood
    // still for its frames while the wait runs.
    bool wait_step(const FlowStep& s) {
        answer_ = std::move(meanwhile_);
        meanwhile_.reset();
        still_ = {};
        still_since_ = 0;
        still_seen_ = ~uint64_t{0};
        const bool done = wait_condition(s);
        answer_.reset();
        return done;
    }

    // The answer, when the picture has stood still long enough; false when it could not be given.
    bool answer_if_still() {
        if (!answer_ || driver_->frames() == still_seen_) return true;
        still_seen_ = driver_->frames();
        std::string error;
        // Read into the room of the picture before: one is read after every frame while an answer waits.
        if (!driver_->read_picture(&still_read_, &error, &picture_w_, &picture_h_)) return true;
        if (still_read_ != still_) {
            std::swap(still_, still_read_);
            still_since_ = still_seen_;
            return true;
        }
        if (still_seen_ < still_since_ + meanwhile_frames_) return true;
        still_ = {};
        return step(*answer_);
    }

    bool wait_condition(const FlowStep& s) {
        const std::string& what = s.args[0];
        if (what == "time") {
            const double until = now_seconds() + s.bound;
            while (now_seconds() < until) driver_->pump(10);
            return true;
        }
        if (what == "exit") {
            exit_waited_ = true;
            return wait_exit(s, std::stoi(s.args[1]));
        }
        if (what == "log" || what == "log_part") {
            const bool whole = what == "log";
            return wait_until(s, "LOG.TXT has no such line after line " + std::to_string(log_cursor_), [&] {
                std::vector<std::string> lines = log_lines();
                for (size_t i = log_cursor_; i < lines.size(); i++)
                    if (whole ? lines[i] == s.args[1] : lines[i].find(s.args[1]) != std::string::npos) {
                        log_cursor_ = i + 1;
                        return true;
                    }
                return false;
            });
        }
        if (what == "frames") {
            const uint64_t target = driver_->frames() + std::stoull(s.args[1]);
            return wait_until(s, "fewer frames were drawn", [&] { return driver_->frames() >= target; });
        }
        if (what == "file") {
            return wait_until(s, "the game folder holds no " + s.args[1], [&] { return game_->exists(s.args[1]); });
        }
        if (what == "settled") return wait_settled(s);
        if (what == "change") {
            std::string error;
            Picture first = last_seen_.empty() ? picture(&error) : last_seen_;
            if (first.empty()) return fail(s, error);
            return wait_picture(s, "the picture stayed the same", [&](const Picture& p) { return p != first; });
        }
        if (what == "picture") {
            const std::string golden = (flow_.folder / "expected" / s.args[1]).string();
            const Part part = part_of(s.args, 2);
            // The golden picture is read once and each frame compared with it byte for byte, so that a loaded
            // machine still looks at every frame it can; the last one seen is described when none matched.
            int gw = 0, gh = 0, w = 0, h = 0;
            Picture want, last;
            const bool have = read_png(golden, &gw, &gh, &want);
            // Compared where it stands: the part is cut out of the picture only for what is kept of it.
            const auto matches = [&](const Picture& p) { return part_is(p, part, want, gw, gh); };
            // Updating, a golden picture that still comes is kept (a wait may rest on a meanwhile's answers to
            // reach it); a new or changed one is taken once the picture has settled.
            if (update_) {
                if (!have || !wait_picture(s, "", matches, nullptr, /*quiet=*/true)) {
                    if (!wait_settled(s)) return false;
                    std::string error;
                    Picture p = picture(&error);
                    if (p.empty()) return fail(s, error);
                    last = cut(p, part, &w, &h);
                    if (last.empty()) return fail(s, "the part lies outside the picture");
                } else {
                    last = cut(last_seen_, part, &w, &h);
                }
                compare(s, s.args[1], last, w, h);
                return true;
            }
            if (!have) return fail(s, "no picture in " + golden);
            const auto described = [&] {
                last = last_seen_.empty() ? Picture{} : cut(last_seen_, part, &w, &h);
                return last.empty()
                           ? std::string{}
                           : "; the last picture seen: " + std::string(matches_golden(last, w, h, golden).message());
            };
            if (!wait_picture(s, "the picture never matched " + golden, matches, described)) return false;
            last = cut(last_seen_, part, &w, &h);
            compare(s, s.args[1], last, w, h);
            return true;
        }
        return fail(s, "no such thing to wait for");
    }

    // The picture unchanged while the program draws kSettledFrames frames.
    bool wait_settled(const FlowStep& s) {
        Picture still;
        uint64_t since = 0;
        return wait_picture(s, "the picture kept changing", [&](const Picture& p) {
            if (p != still) {
                still = p;
                since = driver_->frames();
                return false;
            }
            return driver_->frames() >= since + kSettledFrames;
        });
    }

    // Checks the condition on the picture after each frame the program draws; `more` adds to `why` at a failure.
    bool wait_picture(const FlowStep& s, const std::string& why, const std::function<bool(const Picture&)>& holds,
                      const std::function<std::string()>& more = nullptr, bool quiet = false) {
        uint64_t seen = ~uint64_t{0};
        std::string error, why_now = why;
        return wait_until(
            s, [&] { return why_now + (more ? more() : std::string{}); },
            [&] {
                if (driver_->frames() == seen) return false;
                seen = driver_->frames();
                // Read into the room of the picture before last: a wait reads one after every frame.
                const bool read = driver_->read_picture(&frame_, &error, &picture_w_, &picture_h_);
                why_now = read ? why : why + " (" + error + ")";
                if (!read) return false;
                std::swap(last_seen_, frame_);
                return holds(last_seen_);
            },
            quiet);
    }

    // Polls the condition until it holds, the bound passes, or the program ends; `why` is asked at the failure. A
    // quiet wait only returns false when the condition never held.
    bool wait_until(const FlowStep& s, const std::function<std::string()>& why, const std::function<bool()>& holds,
                    bool quiet = false) {
        const double t0 = now_seconds();
        const uint64_t f0 = driver_->frames();
        while (true) {
            if (!driver_->pump(0)) return quiet ? false : fail(s, "the X server went away");
            if (holds()) return true;
            if (!answer_if_still()) return false;
            if (!program_.running())
                return quiet ? false
                             : fail(s, "the program ended (" + program_.describe_end() + ") before this; " + why());
            // The program's time passes by its frames: on a machine whose processors other work keeps busy it draws
            // fewer of them a second, and the bound waits for the frames it stands for, up to a slower pace.
            const double waited = now_seconds() - t0;
            const bool drawn = driver_->frames() - f0 >= static_cast<uint64_t>(s.bound * kFramesPerSecond);
            if ((waited > s.bound && drawn) || waited > s.bound * kSlowestPace)
                return quiet ? false
                             : fail(s, "not within " + seconds_text(s.bound) + " (" +
                                           std::to_string(driver_->frames() - f0) + " frames drawn in " +
                                           seconds_text(waited) + "): " + why());
            driver_->pump(20);
        }
    }
    bool wait_until(const FlowStep& s, const std::string& why, const std::function<bool()>& holds) {
        return wait_until(
            s, [&] { return why; }, holds);
    }

    bool wait_exit(const FlowStep& s, int code) {
        const double t0 = now_seconds();
        while (program_.running() && now_seconds() - t0 < s.bound) driver_->pump(20);
        if (program_.running())
            return fail(s, "the program was still running after " + seconds_text(s.bound) + "; it was stopped");
        if (program_.exit_code() != code)
            return fail(s, "the program ended with " + program_.describe_end() + ", not exit code " +
                               std::to_string(code));
        return true;
    }

    // --- pictures and failures -----------------------------------------------------------------------------------
    // A part of the window's picture: x y w h from the word `first` on; none given, the whole picture.
    struct Part {
        int x = 0, y = 0, w = 0, h = 0; // w 0: the whole picture
    };
    static Part part_of(const std::vector<std::string>& a, size_t first) {
        if (a.size() != first + 4) return {};
        return {std::stoi(a[first]), std::stoi(a[first + 1]), std::stoi(a[first + 2]), std::stoi(a[first + 3])};
    }
    // The part of the picture last taken, with its size; empty when it lies outside the picture.
    Picture cut(const Picture& p, const Part& part, int* w, int* h) const {
        if (part.w == 0) {
            *w = picture_w_, *h = picture_h_;
            return p;
        }
        *w = part.w, *h = part.h;
        if (!inside(part)) return {};
        Picture out(static_cast<size_t>(part.w) * part.h * 4);
        for (int r = 0; r < part.h; r++)
            std::copy_n(p.begin() + (static_cast<ptrdiff_t>(part.y + r) * picture_w_ + part.x) * 4, part.w * 4,
                        out.begin() + static_cast<ptrdiff_t>(r) * part.w * 4);
        return out;
    }

    bool inside(const Part& part) const {
        return part.x >= 0 && part.y >= 0 && part.w >= 0 && part.h >= 0 && part.x + part.w <= picture_w_ &&
               part.y + part.h <= picture_h_;
    }

    // Whether the part of the picture is the w x h picture `want`, byte for byte.
    bool part_is(const Picture& p, const Part& part, const Picture& want, int w, int h) const {
        if (part.w == 0) return picture_w_ == w && picture_h_ == h && p == want;
        if (part.w != w || part.h != h || !inside(part) || want.size() != static_cast<size_t>(w) * h * 4) return false;
        for (int r = 0; r < h; r++)
            if (!std::equal(want.begin() + static_cast<ptrdiff_t>(r) * w * 4,
                            want.begin() + static_cast<ptrdiff_t>(r + 1) * w * 4,
                            p.begin() + (static_cast<ptrdiff_t>(part.y + r) * picture_w_ + part.x) * 4))
                return false;
        return true;
    }

    // A picture of the flow: kept beside the test's output, and compared with (or, updating, written as) its
    // golden picture. A mismatch fails the flow but lets it go on.
    void compare(const FlowStep& s, const std::string& name, const Picture& p, int w, int h) {
        write_png(out_dir_ + "/xplay_" + flow_.name + "_" + name, w, h, p);
        compared_.insert(name);
        const fs::path golden = flow_.folder / "expected" / name;
        if (update_) {
            // A golden picture whose pixels are the same stays as it is (its file's bytes may differ).
            if (matches_golden(p, w, h, golden.string())) return;
            fs::create_directories(golden.parent_path());
            EXPECT_TRUE(write_png(golden.string(), w, h, p)) << golden;
            return;
        }
        ::testing::AssertionResult same = matches_golden(p, w, h, golden.string());
        if (!same) ADD_FAILURE() << where(s) << ": " << same.message();
    }

    std::string where(const FlowStep& s) const {
        std::string w = flow_.name;
        if (s.line > 0) w += "/steps.txt line " + std::to_string(s.line);
        return w + " \"" + s.text + "\"";
    }

    // The failure names the step and says what the program was doing; the play ends there.
    bool fail(const FlowStep& s, const std::string& why) {
        std::string more;
        std::string error;
        Picture p = driver_ && driver_->has_window() ? picture(&error) : Picture{};
        if (!p.empty()) {
            const std::string file = out_dir_ + "/xplay_" + flow_.name + "_failure.png";
            if (write_png(file, picture_w_, picture_h_, p)) more += "\n  the window then: " + file;
        }
        std::vector<std::string> log = log_lines();
        more += "\n  the program: " + program_.describe_end() + ", " + std::to_string(driver_ ? driver_->frames() : 0) +
                " frames seen";
        more += "\n  the last lines of LOG.TXT:\n";
        for (size_t i = log.size() > 8 ? log.size() - 8 : 0; i < log.size(); i++) more += "    " + log[i] + "\n";
        more += "  the program's output:\n" + last_lines(output_, 12);
        if (!server_.messages().empty()) more += "  the X server's messages:\n" + server_.messages();
        ADD_FAILURE() << where(s) << ": " << why << more;
        program_.stop(); // nothing goes on after a failed step
        return false;
    }

    // The complete lines of LOG.TXT, as UTF-8.
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        if (!game_) return lines;
        std::ifstream in(game_->file("LOG.TXT"), std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        for (size_t end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string l = all.substr(at, end - at);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(plat::cp932_to_utf8(l));
        }
        return lines;
    }

    const Flow& flow_;
    const bool update_;
    std::string out_dir_, run_dir_, answers_, output_;
    std::unique_ptr<TempGameFolder> game_;
    XServer server_;
    std::unique_ptr<XWindowDriver> driver_;
    ChildProcess program_;
    size_t log_cursor_ = 0;
    Picture last_seen_; // the last picture a wait saw in this run
    Picture frame_;     // the one before it, whose room the next is read into
    int picture_w_ = kCaptureWidth, picture_h_ = kCaptureHeight;
    int runs_ = 0;
    bool exit_waited_ = false;
    std::set<std::string> compared_;
    std::set<std::string> missed_; // the lines of the runs' logs that name a label the archives lack
    // The answer of a meanwhile step: kept for the next wait, then done while it runs (see wait_step).
    std::optional<FlowStep> meanwhile_, answer_;
    uint64_t meanwhile_frames_ = 0, still_since_ = 0, still_seen_ = ~uint64_t{0};
    Picture still_;
    Picture still_read_; // the room the next picture read for an answer goes into
};

} // namespace

FlowProcesses play_flow(const Flow& flow, bool update) {
    FlowProcesses started;
    {
        FlowPlay play(flow, update);
        play.play();
        started = play.processes();
    }
    return started;
}
