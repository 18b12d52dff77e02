// The whole program against its floor, a bare SDL window with an OpenGL context that only clears and presents at
// 60 frames a second: the time from start to the first frame (BM_Start: the best of five starts of each), and the
// processor time per second of an idle screen (the title: nothing moves), the frames per second held and the
// program's peak resident memory at the title (BM_IdleScreen). BM_IdleScreenDrawn is the same screen with the
// device's holding back of repeated frames off, so that every frame is drawn whole: what a screen that moves costs.
// Each side runs in a child process of its own (this program started again), on two processors, at 1280 x 720 and at
// 1920 x 1080, headless (SDL's offscreen driver) unless a display is set; run it under xvfb-run for the figures of a
// window system. The program plays the demo game folder (linked, not copied).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gfx/game3d.hpp"
#include "platform/fs_test.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/scene.hpp"

namespace {

constexpr double kIdleSeconds = 4.0;   // measured
constexpr double kSettleSeconds = 1.0; // after the idle screen appears, before measuring
constexpr int kTitle = 18;

int64_t now_ns(clockid_t id = CLOCK_MONOTONIC) {
    timespec ts;
    clock_gettime(id, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long peak_rss_kb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// What a child reports on its one line of output.
struct Figures {
    double first_frame_ms = 0, cpu_ms_per_s = 0, fps = 0, peak_rss_mb = 0;
};

void report(const Figures& f) {
    std::printf("first_frame_ms=%.3f cpu_ms_per_s=%.3f fps=%.2f peak_rss_mb=%.1f\n", f.first_frame_ms, f.cpu_ms_per_s,
                f.fps, f.peak_rss_mb);
    std::fflush(stdout);
}

// --- the floor: clear and present, sleeping to each frame's end ---

int run_bare(int w, int h, int64_t spawned, bool start_only) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) return 1;
    SDL_GL_SetSwapInterval(0);
    Figures f;
    const int64_t frame = 1000000000LL / 60;
    int64_t next = now_ns(), measure_from = 0, cpu_from = 0, end = 0;
    int frames = 0;
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(win);
        int64_t t = now_ns();
        if (f.first_frame_ms == 0) {
            f.first_frame_ms = static_cast<double>(t - spawned) / 1e6;
            measure_from = t + static_cast<int64_t>(kSettleSeconds * 1e9);
            if (start_only) running = false;
        } else if (!cpu_from && t >= measure_from) {
            cpu_from = now_ns(CLOCK_PROCESS_CPUTIME_ID);
            measure_from = t;
            end = t + static_cast<int64_t>(kIdleSeconds * 1e9);
            frames = 0;
        } else if (cpu_from && t >= end) {
            double seconds = static_cast<double>(t - measure_from) / 1e9;
            f.cpu_ms_per_s = static_cast<double>(now_ns(CLOCK_PROCESS_CPUTIME_ID) - cpu_from) / 1e6 / seconds;
            f.fps = frames / seconds;
            running = false;
        }
        frames++;
        next += frame;
        timespec ts{static_cast<time_t>(next / 1000000000LL), static_cast<long>(next % 1000000000LL)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
    }
    f.peak_rss_mb = peak_rss_kb() / 1024.0;
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    report(f);
    return 0;
}

// --- the program, in this process, on the demo game folder ---

struct GameRun {
    int64_t spawned = 0;
    bool start_only = false; // ends at the first frame
    bool drawn = false;      // every frame drawn whole
    Figures f;
    int64_t title_at = 0, measure_from = 0, cpu_from = 0;
    int frames = 0;
    bool done = false;
} run;

// The first picture counts when it has been shown, not when the loop comes round again.
void first_shown(void*) {
    if (run.f.first_frame_ms != 0) return;
    run.f.first_frame_ms = static_cast<double>(now_ns() - run.spawned) / 1e6;
    plat::gpu::watch_presents(Game3D::device, nullptr, nullptr);
}

void each_pump(int) {
    int64_t t = now_ns();
    if (run.f.first_frame_ms == 0) {
        if (Game3D::device) {
            plat::gpu::watch_presents(Game3D::device, first_shown, nullptr);
            if (run.drawn) plat::gpu::hold_repeated_frames(Game3D::device, false);
        }
        return;
    }
    if (run.start_only) {
        if (!run.done) plat::window_request_close(main_window);
        run.done = true;
        return;
    }
    if (!run.title_at) {
        if (scene_state != kTitle) return;
        run.title_at = t;
    }
    if (!run.cpu_from) {
        if (t - run.title_at < static_cast<int64_t>(kSettleSeconds * 1e9)) return;
        run.cpu_from = now_ns(CLOCK_PROCESS_CPUTIME_ID);
        run.measure_from = t;
        run.frames = 0;
        return;
    }
    run.frames++;
    if (!run.done && t - run.measure_from >= static_cast<int64_t>(kIdleSeconds * 1e9)) {
        double seconds = static_cast<double>(t - run.measure_from) / 1e9;
        run.f.cpu_ms_per_s = static_cast<double>(now_ns(CLOCK_PROCESS_CPUTIME_ID) - run.cpu_from) / 1e6 / seconds;
        run.f.fps = run.frames / seconds;
        run.f.peak_rss_mb = peak_rss_kb() / 1024.0; // the whole stay at the title counts
        run.done = true;
        plat::window_request_close(main_window);
    }
}

int run_game(int w, int64_t spawned, bool start_only, bool drawn) {
    // A folder of its own for what the program writes, with the demo data linked in.
    std::string dir = (std::filesystem::temp_directory_path() / "qx_idle_XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    for (const auto& e : std::filesystem::directory_iterator(QX_DEMO_GAME_DIR)) {
        std::string name = e.path().filename().string();
        if (name.rfind("QX_", 0) == 0 || name == "bgm") std::filesystem::create_symlink(e.path(), dir + "/" + name);
    }
    // The start-up dialog answers itself: the row of the window size (1280 x 720 window only, or 1920 x 1080).
    std::ofstream(dir + "/answers.txt") << "dialog VB_KIDOU_EX\n  value " << (w >= 1920 ? 0x417 : 0x40F)
                                        << " 1\n  press 1\n";
    setenv("QX_ANSWERS", (dir + "/answers.txt").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    plat::module_path_override(dir + "/QX");
    run.spawned = spawned;
    run.start_only = start_only;
    run.drawn = drawn;
    plat::window_test_hook(each_pump);
    WinMain(nullptr, nullptr, "", 1);
    std::filesystem::remove_all(dir);
    if (!run.done) return 1;
    report(run.f);
    return 0;
}

// --- the parent: one child per side, the figures as counters ---

bool child(const std::string& mode, int w, int h, Figures* out) {
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return false;
    int64_t spawned = now_ns();
    pid_t pid = fork();
    if (pid == 0) {
        // Two processors, as the smallest machine has.
        cpu_set_t all, two;
        CPU_ZERO(&two);
        sched_getaffinity(0, sizeof(all), &all);
        for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu)
            if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++n;
        sched_setaffinity(0, sizeof(two), &two);
        dup2(pipe_fd[1], 1);
        close(pipe_fd[0]);
        std::string ws = std::to_string(w), hs = std::to_string(h), ts = std::to_string(spawned);
        execl("/proc/self/exe", "idle_screen_bench", mode.c_str(), ws.c_str(), hs.c_str(), ts.c_str(), nullptr);
        _exit(127);
    }
    close(pipe_fd[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof(buf))) > 0;) text.append(buf, static_cast<size_t>(n));
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::map<std::string, double> v;
    std::istringstream in(
        text.substr(text.rfind("first_frame_ms=") == std::string::npos ? 0 : text.rfind("first_frame_ms=")));
    for (std::string kv; in >> kv;)
        if (size_t eq = kv.find('='); eq != std::string::npos) v[kv.substr(0, eq)] = std::atof(kv.c_str() + eq + 1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !v.count("cpu_ms_per_s")) return false;
    *out = {v["first_frame_ms"], v["cpu_ms_per_s"], v["fps"], v["peak_rss_mb"]};
    return true;
}

void idle_screen(benchmark::State& state, const char* mode) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Figures bare, game;
    for (auto _ : state) {
        if (!child("--bare", w, h, &bare) || !child(mode, w, h, &game)) {
            state.SkipWithError("a child run failed");
            return;
        }
    }
    state.counters["floor_cpu_ms_per_s"] = bare.cpu_ms_per_s;
    state.counters["cpu_ms_per_s"] = game.cpu_ms_per_s;
    state.counters["cpu_ratio"] = game.cpu_ms_per_s / bare.cpu_ms_per_s;
    state.counters["fps"] = game.fps;
    state.counters["title_peak_rss_mb"] = game.peak_rss_mb;
}

void BM_IdleScreen(benchmark::State& state) {
    idle_screen(state, "--game");
}
BENCHMARK(BM_IdleScreen)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleScreenDrawn(benchmark::State& state) {
    idle_screen(state, "--game-drawn");
}
BENCHMARK(BM_IdleScreenDrawn)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond);

// Starts are short and the machine's other work shows in single ones: the best of five of each side counts.
void BM_Start(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    double bare_ms = 1e9, game_ms = 1e9;
    for (auto _ : state) {
        for (int i = 0; i < 5; i++) {
            Figures bare, game;
            if (!child("--bare-start", w, h, &bare) || !child("--game-start", w, h, &game)) {
                state.SkipWithError("a child run failed");
                return;
            }
            bare_ms = std::min(bare_ms, bare.first_frame_ms);
            game_ms = std::min(game_ms, game.first_frame_ms);
        }
    }
    state.counters["floor_start_ms"] = bare_ms;
    state.counters["start_ms"] = game_ms;
    state.counters["start_ratio"] = game_ms / bare_ms;
}
BENCHMARK(BM_Start)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strncmp(argv[1], "--", 2) == 0) {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
        int64_t spawned = std::atoll(argv[4]);
        bool start_only = std::strstr(argv[1], "-start") != nullptr;
        bool drawn = std::strstr(argv[1], "-drawn") != nullptr;
        return argv[1][2] == 'b' ? run_bare(w, h, spawned, start_only) : run_game(w, spawned, start_only, drawn);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
