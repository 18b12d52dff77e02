// A soak: the real program under random keys, clicks, drags and wheel turns for 19,000 frames, with the sanitizers
// watching every step; first from a campaign book whose castle, shop, quest board, monster house and alchemy are
// open, where a visit to one of those screens starts every stretch of random play, then from a new game's field on,
// then from the logo on (the title, its menu, the name board, the slots, the opening, the album), then as a new
// player starts it in a game folder of its own: the keys a player tries, one every three frames, or a left click
// anywhere in the window, its menu strip too, whose dialogs open on windows of their own and are answered there. The
// program may end itself on the way (a random quit answered yes): it is started again in the same game folder until
// the part's frames are played. The heap in use must stay flat after the first minute of each part long enough to
// tell (the least held over each stretch of frames, less the caches that come and go with the moment, does not
// climb), and what each ended run leaves must not climb from run to run. A story event played without a script fails
// it, and so does a picture or sound that a screen asked for and no archive holds (LOG.TXT names each one).
//
// QX_SOAK_FRAMES sets another length (each part keeps its share of it) and QX_SOAK_SEED another seed, for a longer
// soak run by hand; without them the soak plays as CI runs it. No fixed time limit would suit every length, so the
// soak bounds itself instead: a program that shows no new frame for ten minutes hangs, and ends the soak.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "archive_misses.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "castle/castle_services.hpp"
#include "castle/screens/siro_screen.hpp"
#include "gfx/game3d.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "heap_in_use.hpp"
#include "hex_fixture.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/pixel_format.hpp"
#include "platform/menu.hpp"
#include "program_run.hpp"
#include "quest/map_col_cache.hpp"
#include "replay_script.hpp"
#include "run_folders.hpp"
#include "scene_names.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "soak_folders.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"

namespace soak_test {

// Each part that checks the heap is as long as its check needs: its first minute, then two whole stretches.
constexpr int kSoakFrames = 19000;
constexpr int kCampaignFrames = 8000; // the first part: each screen of the visits twice
constexpr int kNewGameFrames = 16000; // the second ends here
constexpr int kTitleFrames = 17000;   // the third, from the logo on; the new player plays the rest
constexpr int kVisitEvery = 500;      // frames of the campaign part between two visits
constexpr int kVisitQuiet = 160;      // frames of a visit without random acts: its clicks, then the screen at rest
constexpr int kMinute = 3600;
constexpr int kStretch = 2000; // frames over which the least heap held is taken
// The first whole stretch after the first minute: a part of a stretch would set too low a floor to compare with.
constexpr int kFirstStretch = (kMinute + kStretch - 1) / kStretch;
constexpr uint32_t kSeed = 20261215;
constexpr int kPlayerEvery = 3; // frames between two tries of the new player: 50 ms
// What later runs may leave beyond the first run's leftovers: pictures and lists kept once loaded by screens the
// first run never opened.
constexpr size_t kRunSlack = 4u * 1024 * 1024;
constexpr int kDialogFrames = 3; // frames a dialog shows before it is answered
// A frame takes milliseconds and a run of the program starts within seconds, even beside a loaded suite.
constexpr int kHangMinutes = 10;

// Key names as the window system gives them; the game reads these and ignores the rest.
const char* const kKeys[] = {"Return", "Escape", "Up",  "Down",  "Left",      "Right",  "Z",
                             "X",      "C",      "Tab", "Space", "Backspace", "PageUp", "PageDown"};
// The keys a new player tries.
const char* const kPlayerKeys[] = {"Return", "Escape", "Up", "Down", "Left", "Right", "Z", "X", "Space",  "Tab",
                                   "F1",     "F5",     "A",  "S",    "D",    "Q",     "W", "E", "PageUp", "PageDown"};

struct Release {
    int frame;
    int button; // 0: the key
    std::string key;
};

// In the frame: a key pressed, or a move of the pointer to (x, y) and with press the left button pressed there.
struct Touch {
    int frame, x, y;
    bool press;
    const char* key;
};

// One part of the soak: its start files (none: the built game folder alone, as a new player has it), the script
// each run (or only the first) begins with (none: random input from the logo on), its last frame.
// The heap's floor may rise by the part's slack over its first stretch: what pictures and lists loaded late may
// hold for good (a sheet of the 16-dot font, 2 MB, first asked for 10,000 frames into a new game at seed 99), and
// what the screen of the moment holds beyond the strip's map pictures, which the floor leaves out (over 60,000 frames
// the floors of the campaign and of a new game rose at most 2.9 to 3.3 MiB at seeds 5, 314, 2718 and 99, and 2.8 MiB
// at seed 23). A slack of 6 MiB leaves room for those and fails a leak of a few MiB.
struct Part {
    const char* start;
    const char* opening;
    bool every_run;
    int end;
    size_t slack;
    bool new_player = false; // the new player's keys and clicks, its dialogs on windows of their own
};
const Part kParts[] = {{"soak/campaign", "soak/campaign_opening.txt", true, kCampaignFrames, 6u * 1024 * 1024},
                       {"soak/start", "soak/opening.txt", false, kNewGameFrames, 6u * 1024 * 1024},
                       {"soak/campaign", nullptr, false, kTitleFrames, 0},
                       {nullptr, nullptr, false, kSoakFrames, 4u * 1024 * 1024, true}};

// The screens of the campaign part's visits: the system bar's button, then the castle's tab when there is one.
// The castle's defence and a quest's stage shut those buttons until they end, which random input may not bring about
// for long (a defence the party does not fight lasts its 99 turns): the campaign part's stream is one whose visits
// reach every screen, and the parts after it play on from where its stream ends.
struct Visit {
    int x, y, tab_x, tab_y;
};
const Visit kVisits[] = {
    {464, 704, 0, 0},     // the castle
    {548, 704, 0, 0},     // the quest board
    {464, 704, 640, 635}, // the castle, its shop's 買う
    {716, 704, 0, 0},     // the monster house
    {296, 704, 0, 0},     // alchemy
    {464, 704, 784, 635}, // the castle, its shop's 売る
    {632, 704, 0, 0},     // the treasure maps
    {464, 704, 208, 635}, // the castle, its building tab
};

struct Soak {
    explicit Soak(uint32_t seed) : rng(seed) {}
    const Part* part = nullptr;
    int part_begin = 0;
    int part_end = 0;
    ReplayScript opening;
    size_t next = 0;
    bool scripted = true; // this run begins with the part's script
    int frame = 0;        // over every run of the program
    int visits = 0;
    bool visit_due = false; // a visit waits while the enemies move: the system bar is shut for their turn
    int quiet_until = 0;    // no random act before this frame: the screen visited gets its frames
    std::mt19937 rng;
    std::vector<Release> releases;
    std::vector<Touch> clicks;                   // a drag's moves, a visit's keys and presses still to come
    std::map<std::pair<int, int>, size_t> least; // the least heap held per part and stretch
    std::map<std::string, int> screens;          // frames spent per mode of the scene "main", and on the shop
    std::map<int32_t, int> silent;               // story events played that have no script, with their frames
    std::map<std::string, int> dialogs;          // the dialogs opened on windows of their own, by name
    std::set<std::string> missing;               // LOG.TXT's lines naming a label no archive holds
    std::vector<std::string> errors;
};
Soak* soak = nullptr;

// Watches the frames from a thread of its own and ends the process when none has come for kHangMinutes: a hang,
// named with the last frame played.
class HangGuard {
public:
    HangGuard() : last_(seconds_now()), thread_([this] { watch(); }) {}
    ~HangGuard() {
        done_ = true;
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    void frame(int n) {
        frame_ = n;
        last_ = seconds_now();
    }

private:
    static int64_t seconds_now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec;
    }
    void watch() {
        for (; !done_; usleep(200 * 1000)) {
            if (seconds_now() - last_ < 60 * kHangMinutes) continue;
            std::fprintf(stderr, "soak: no new frame for %d minutes after frame %d: the program hangs\n", kHangMinutes,
                         frame_.load());
            std::fflush(stderr);
            std::abort();
        }
    }

    std::atomic<int> frame_{0};
    std::atomic<int64_t> last_;
    std::atomic<bool> done_{false};
    std::thread thread_; // last: it starts once the rest is made
};
HangGuard* hang_guard = nullptr;

// The bytes of the map pictures the stage strip keeps for the columns it shows: the place of the moment, given back
// when the strip moves on or comes down (the refresh drops every map no shown column needs, as the quest tests hold).
// The home field's strip shows four small maps, each a back and a front picture of 512 x 1024, where the castle's
// defence shows one map of one 2048 x 1024 picture: 8 MB more, the most of the 11 MB by which a new game's floor rose
// whenever a stretch spent the whole of itself on the home field and the first one had met a defence.
uint64_t strip_picture_bytes() {
    uint64_t bytes = 0;
    for (const MAP_COL& rec : map_col_cache) {
        if (!rec.in_use) continue;
        for (const TEX_DATA* picture : {rec.back, rec.front})
            if (picture && picture->texture)
                bytes += uint64_t{picture->texture->GetWidth()} * picture->texture->GetHeight() *
                         plat::gpu::format_bytes(picture->texture->GetFormat());
    }
    return bytes;
}

// The heap the program holds, less what comes and goes with the moment: the textures the device keeps given back for
// the next of their size, a cache of the device's own, bounded, that it gives back two seconds after the loads that
// might take them are over (as it does the zeroed blocks beside the heap), and the pictures of the strip's maps. A
// stretch's floor falls at a moment when a screen has let its pictures go, and would hold them: one of a long soak lay
// 13 MB above the stretches on either side of it so.
size_t heap_held() {
    const size_t heap = heap_in_use();
    const uint64_t passing = plat::gpu::spare_textures(Game3D::device).bytes + strip_picture_bytes();
    return heap - static_cast<size_t>(std::min<uint64_t>(heap, passing));
}

int pick(Soak& s, int n) {
    return static_cast<int>(s.rng() % static_cast<uint32_t>(n));
}

// The key pressed, and let go after `held` frames (by default a random number of them).
void press_key(Soak& s, const char* key, int held = 0) {
    if (!plat::window_test_push_key(main_window, key, true)) s.errors.push_back(std::string("no key ") + key);
    s.releases.push_back({s.frame + (held ? held : 1 + pick(s, 6)), 0, key});
}

// One random act: a key, a click somewhere, a drag, or the wheel.
void act(Soak& s) {
    const int what = pick(s, 100);
    const int x = pick(s, 1280), y = pick(s, 720);
    if (what < 40) {
        press_key(s, kKeys[pick(s, static_cast<int>(std::size(kKeys)))]);
    } else if (what < 75) {
        plat::window_test_push_motion(main_window, x, y);
        const int button = what < 68 ? 1 : 3;
        plat::window_test_push_button(main_window, button, true);
        s.releases.push_back({s.frame + 1 + pick(s, 3), button, ""});
    } else if (what < 90) {
        plat::window_test_push_motion(main_window, x, y);
        plat::window_test_push_button(main_window, 1, true);
        const int tx = pick(s, 1280), ty = pick(s, 720), steps = 4 + pick(s, 8);
        for (int i = 1; i <= steps; i++)
            s.clicks.push_back({s.frame + i, x + (tx - x) * i / steps, y + (ty - y) * i / steps, false, nullptr});
        s.releases.push_back({s.frame + steps + 1, 1, ""});
    } else {
        plat::window_test_push_wheel(main_window, pick(s, 2) ? 1 : -1, false);
    }
}

// The pointer is moved onto the button a few frames before it is pressed, as a hand does: the hit areas take the
// item under the pointer from the frames before the press.
void click_at(Soak& s, int frame, int x, int y) {
    s.clicks.push_back({frame, x, y, false, nullptr});
    s.clicks.push_back({frame + 4, x, y, true, nullptr});
}

// A visit of the campaign part: two cancels first (a unit chosen on the field shuts the system bar; the camp menu
// they may open leaves it working), then the next screen's button clicked, then its tab.
void visit(Soak& s) {
    const Visit& v = kVisits[s.visits++ % std::size(kVisits)];
    s.clicks.push_back({s.frame + 1, 0, 0, false, "Escape"});
    s.clicks.push_back({s.frame + 12, 0, 0, false, "Escape"});
    click_at(s, s.frame + 24, v.x, v.y);
    if (v.tab_x) click_at(s, s.frame + 64, v.tab_x, v.tab_y);
    s.quiet_until = s.frame + kVisitQuiet;
}

bool on_shop_tab() {
    return siro_tab == kSiroTabShop || (siro_tab >= kSiroTabShopBuy && siro_tab <= kSiroTabShopBook);
}

// A try of the new player: a key, or a left click anywhere in the window. One click in eight goes to the menu strip
// above the picture, over its items, so that its dialogs open in a short part too; there the button is let go at
// once, as the strip's own loop reads the release from the queue.
void try_as_new_player(Soak& s) {
    if (pick(s, 3)) {
        press_key(s, kPlayerKeys[pick(s, static_cast<int>(std::size(kPlayerKeys)))], kPlayerEvery - 1);
        return;
    }
    const plat::Menu* menu = plat::window_menu(main_window);
    int left = 0, width = 0; // the last item's: the items end at left + width
    if (menu && plat::menu_item_count(menu)) plat::menu_item_span(menu, plat::menu_item_count(menu) - 1, &left, &width);
    if (pick(s, 8) == 0 && width) {
        plat::window_test_push_motion(main_window, pick(s, left + width), -1 - pick(s, plat::kMenuStripHeight));
        plat::window_test_push_button(main_window, 1, true);
        plat::window_test_push_button(main_window, 1, false);
        return;
    }
    plat::window_test_push_motion(main_window, pick(s, 1280), pick(s, 720));
    plat::window_test_push_button(main_window, 1, true);
    s.releases.push_back({s.frame + kPlayerEvery - 1, 1, ""});
}

// The new player's dialogs: each opens on a window of its own and shows a few frames there, then takes Return (its
// default button) three times in four, else Esc; the start-up dialog takes Return, as the new player answers it.
class AnswerOnItsWindow final : public plat::dlg::Handler {
public:
    AnswerOnItsWindow(plat::dlg::Handler* own, plat::dlg::Key key) : own_(own), key_(key) {}
    void init(plat::dlg::Modal& m) override {
        if (own_) own_->init(m);
        m.set_timer(16);
    }
    bool command(plat::dlg::Modal& m, int id) override { return own_ && own_->command(m, id); }
    void tick(plat::dlg::Modal& m) override {
        if (own_) own_->tick(m);
        if (++ticks_ == kDialogFrames) m.key(key_);
        if (ticks_ == 10 * kDialogFrames) m.command(plat::dlg::kIdCancel); // the key did not end it: the close box
    }

private:
    plat::dlg::Handler* own_;
    plat::dlg::Key key_;
    int ticks_ = 0;
};

class DialogsOnWindows final : public plat::dlg::Provider {
public:
    int run(plat::dlg::Dialog& d, plat::dlg::Handler* h) override {
        Soak& s = *soak;
        s.dialogs[d.name]++;
        const bool start_up = d.name == "VB_KIDOU_EX";
        AnswerOnItsWindow answer(h, start_up || pick(s, 4) ? plat::dlg::Key::enter : plat::dlg::Key::escape);
        int result = plat::dlg::kIdCancel;
        if (!plat::dlg::run_on_window(d, &answer, &result)) s.errors.push_back("no window for the dialog " + d.name);
        return result;
    }
};

void on_pump(int run_frame) {
    Soak& s = *soak;
    // What is looked at is the heap and the program's answers, not its pictures: the draws go through the driver's
    // vertex stage and no further.
    plat::gpu::draw_unseen(Game3D::device, true);
    s.frame++;
    hang_guard->frame(s.frame);
    if (s.frame >= s.part_end) {
        plat::window_request_close(main_window);
        return;
    }
    const int part_frame = s.frame - s.part_begin;
    if (part_frame / kStretch >= kFirstStretch) {
        const auto key = std::make_pair(static_cast<int>(s.part - kParts), part_frame / kStretch);
        size_t& least = s.least.try_emplace(key, SIZE_MAX).first->second;
        least = std::min(least, heap_held());
    }
    if (scene_state != kSceneInGame) {
        s.screens[scene_state_name(scene_state)]++;
    } else if (main_mode_cur >= 0) {
        s.screens[main_mode_name(main_mode_cur)]++;
        if (main_mode_cur == MAIN_MODE_SIRO && on_shop_tab()) s.screens["SHOP"]++;
    }
    if (scene_state == kSceneInGame && ingame_state == kInGameEventRun && mes_line_count(event_runner.event) == 0)
        s.silent[event_runner.event]++;

    for (auto it = s.releases.begin(); it != s.releases.end();) {
        if (it->frame > s.frame) {
            ++it;
            continue;
        }
        if (it->button)
            plat::window_test_push_button(main_window, it->button, false);
        else
            plat::window_test_push_key(main_window, it->key.c_str(), false);
        it = s.releases.erase(it);
    }
    for (auto it = s.clicks.begin(); it != s.clicks.end();) {
        if (it->frame > s.frame) {
            ++it;
            continue;
        }
        if (it->key) {
            press_key(s, it->key);
            it = s.clicks.erase(it);
            continue;
        }
        plat::window_test_push_motion(main_window, it->x, it->y);
        if (it->press) {
            plat::window_test_push_button(main_window, 1, true);
            s.releases.push_back({s.frame + 1, 1, ""});
        }
        it = s.clicks.erase(it);
    }

    if (s.scripted && s.next < s.opening.steps.size()) {
        while (s.next < s.opening.steps.size() && s.opening.steps[s.next].frame <= run_frame) {
            const ReplayStep& st = s.opening.steps[s.next++];
            if (st.verb == "keydown" || st.verb == "keyup")
                plat::window_test_push_key(main_window, st.args[0].c_str(), st.verb == "keydown");
            else if (st.verb == "key")
                press_key(s, st.args[0].c_str());
            else if (st.verb == "move")
                plat::window_test_push_motion(main_window, std::stoi(st.args[0]), std::stoi(st.args[1]));
            else if (st.verb == "click")
                plat::window_test_push_button(main_window, 1, true), s.releases.push_back({s.frame + 1, 1, ""});
        }
        return;
    }
    if (s.part->new_player) {
        if (part_frame % kPlayerEvery == 0) try_as_new_player(s);
        return;
    }
    if (s.part->every_run && part_frame % kVisitEvery == 0) s.visit_due = true;
    const bool enemy_turn =
        scene_state == kSceneInGame && main_mode_cur == MAIN_MODE_FIELD && btl_phase != kPhasePlayer;
    if (s.visit_due && !enemy_turn) {
        s.visit_due = false;
        visit(s);
    }
    if (s.frame > s.quiet_until && s.releases.empty() && s.clicks.empty() && pick(s, 3) == 0) act(s);
}

// A setting of the soak from the environment, or its fallback when unset; a value that is no positive number fails.
uint32_t soak_setting(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (*end || n == 0 || n > INT32_MAX) {
        ADD_FAILURE() << name << "=" << text << " is no positive number: " << fallback << " is used";
        return fallback;
    }
    return static_cast<uint32_t>(n);
}

// The soak's folders carry its mark and process id, so that a soak killed on the way has its folders removed by the
// next one (soak_folders.hpp).
class SoakRun : public ProgramRun {
protected:
    SoakRun() : ProgramRun(soak_folder_stem("qxrun")) {}
    void SetUp() override {
        for (const std::string& name : remove_soak_leftovers(std::filesystem::temp_directory_path()))
            std::printf("soak: removed %s, left by a soak whose process is gone\n", name.c_str());
        ProgramRun::SetUp();
        places_lock = std::make_unique<SoakFolderLock>(places);
        note_test_folder(places, std::filesystem::current_path());
    }

    std::unique_ptr<SoakFolderLock> places_lock;
};

TEST_F(SoakRun, RandomPlayFromTheFieldOnNeitherBreaksNorGrows) {
    const int soak_frames = static_cast<int>(soak_setting("QX_SOAK_FRAMES", kSoakFrames));
    const uint32_t seed = soak_setting("QX_SOAK_SEED", kSeed);
    // Each part's last frame, the parts keeping their shares of the length.
    std::vector<int> ends;
    for (const Part& part : kParts)
        ends.push_back(static_cast<int>(static_cast<int64_t>(part.end) * soak_frames / kSoakFrames));
    // The game runs inside this process: a SIGTERM to it closes the game of the moment, as its close box does.
    std::printf("soak: %d frames, seed %u, in process %d\n", soak_frames, seed, static_cast<int>(getpid()));
    std::fflush(stdout); // shown at once: the output goes through a pipe
    Soak s(seed);
    soak = &s;
    HangGuard guard;
    hang_guard = &guard;
    DialogsOnWindows on_windows;
    int runs = 0;
    std::vector<std::tuple<int, int, size_t>> ended; // the heap in use as each run has ended, by part and frame
    for (size_t p = 0; p < std::size(kParts); p++) {
        const Part& part = kParts[p];
        std::string error;
        s.opening = ReplayScript{};
        if (part.opening) {
            std::ifstream in(fixture_path(part.opening), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_TRUE(parse_replay_script(text, &s.opening, &error)) << part.opening << ": " << error;
        }
        TempGameFolder g(soak_folder_stem("qxgame"));
        const SoakFolderLock g_lock(g.path());
        ASSERT_TRUE(lay_out_run_folder(
            g, part.start ? std::filesystem::path(fixture_path(part.start)) : std::filesystem::path(), false, &error))
            << error;
        s.part = &part;
        s.part_begin = s.frame;
        s.part_end = ends[p];
        s.scripted = true;
        plat::dlg::install(part.new_player ? static_cast<plat::dlg::Provider*>(&on_windows) : &dialogs);
        for (int part_runs = 0; s.frame < s.part_end - 1 && part_runs < 50; part_runs++, runs++) {
            s.next = 0;
            EXPECT_EQ(run_program(g, on_pump), 0);
            ended.push_back({static_cast<int>(p), s.frame, heap_in_use()});
            s.missing.merge(archive_misses(g.file("LOG.TXT")));
            s.scripted = part.every_run;
            // Keys and buttons still held are let go in the next run's first frames: the input layer would take
            // them for still down, and a press of the same button would never be new.
            s.clicks.clear();
        }
    }
    plat::dlg::install(&dialogs);
    soak = nullptr;
    hang_guard = nullptr;
    for (const std::string& e : s.errors) ADD_FAILURE() << e;

    std::string seen, opened;
    for (const auto& [mode, frames] : s.screens) seen += " " + mode + ":" + std::to_string(frames);
    for (const auto& [name, times] : s.dialogs) opened += " " + name + ":" + std::to_string(times);
    std::printf("soak: %d frames in %d runs; frames per screen:%s\n", s.frame, runs, seen.c_str());
    std::printf("soak: dialogs opened on their windows:%s\n", opened.c_str());
    // The soak's own seed is one whose visits reach every screen; another may meet a defence or a stage that shuts
    // the system bar's buttons for as long as its visits last, and is said to have missed them, not failed.
    const auto reached = [&](int frames, const std::string& what) {
        if (seed == kSeed)
            EXPECT_GT(frames, 0) << "the soak never reached " << what;
        else if (frames == 0)
            std::printf("soak: seed %u never reached %s\n", seed, what.c_str());
    };
    for (const char* screen : {"kSceneTitle", "MAIN_MODE_FIELD", "MAIN_MODE_SIRO", "SHOP", "MAIN_MODE_QUEST",
                               "MAIN_MODE_MAMONO", "MAIN_MODE_RENKIN"})
        reached(s.screens[screen], screen);
    // The strip's screen capture reads the game's picture while its dialog is open.
    reached(s.dialogs["BMPGETBOX"], "the screen capture from the menu strip, as the new player");
    for (const auto& [event, frames] : s.silent)
        ADD_FAILURE() << "story event " << event << " (" << (event >= 0 && event < kMesNames ? mes_names[event] : "?")
                      << ") has no script in the demo";
    fail_archive_misses(s.missing);

    // What a run of the program leaves when it has ended is what the next run of its part starts on: it does not
    // climb from run to run, whatever each run played (the new player's runs end and start again at random). Parts
    // leave different amounts: each begins in a game folder of its own.
    for (size_t i = 0, first = 0; i < ended.size(); i++) {
        const auto& [part, frame, bytes] = ended[i];
        if (std::get<0>(ended[first]) != part) first = i;
        std::printf("soak: part %d, the run ended at frame %d leaves %zu bytes in use\n", part, frame, bytes);
        EXPECT_LE(bytes, std::get<2>(ended[first]) + kRunSlack)
            << "the heap left by ended runs climbs in part " << part << " at frame " << frame;
    }
    for (size_t p = 0; p < std::size(kParts); p++) {
        // A part too short for two whole stretches after its first minute has no floor to compare; the new player
        // ends the program and starts it again at random, so the floor of a stretch depends on where that left it.
        const int length = ends[p] - (p ? ends[p - 1] : 0);
        if (length < (kFirstStretch + 2) * kStretch || kParts[p].new_player) continue;
        std::vector<std::pair<int, size_t>> stretches;
        for (const auto& [key, least] : s.least)
            if (key.first == static_cast<int>(p)) stretches.push_back({key.second, least});
        ASSERT_GE(stretches.size(), 2u) << "part " << p;
        const size_t first = stretches.front().second;
        for (size_t i = 0; i < stretches.size(); i++) {
            const auto& [stretch, least] = stretches[i];
            // A part whose length is no multiple of a stretch ends in a piece of one: the least over its few frames
            // is no floor (a soak of another length ends each part so).
            const bool whole = (stretch + 1) * kStretch <= length;
            std::printf("soak: part %zu, its frames %d-%d: least heap held %zu%s\n", p, stretch * kStretch,
                        std::min(stretch * kStretch + kStretch, length) - 1, least, whole ? "" : " (not compared)");
            if (!whole) continue;
            // A climb holds: a floor the next stretch comes back under was the screen of the moment (a long soak met
            // one 3.6 MB over the slack that fell 8 MB in the next stretch, and one 12.8 MB over that the part's short
            // last piece undid). What a short piece holds still counts against the stretch before it; the last whole
            // stretch is compared alone.
            size_t held = least;
            if (i + 1 < stretches.size()) held = std::min(held, stretches[i + 1].second);
            EXPECT_LE(held, first + kParts[p].slack)
                << "the heap's floor climbs in part " << p << " from its frame " << stretch * kStretch;
        }
    }
}

} // namespace soak_test
