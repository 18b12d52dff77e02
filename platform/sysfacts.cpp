// The machine's facts: uname and os-release, /proc/cpuinfo, sysinfo, SDL's display and the OpenGL strings.
#include "platform/sysfacts.hpp"

#include <SDL.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/sys.hpp"
#include "platform/text.hpp"

namespace plat {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\"'");
    size_t b = s.find_last_not_of(" \t\"'\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "key=value" or "key : value" lines up to the first blank line (the first processor of cpuinfo).
std::map<std::string, std::string> read_fields(const char* path, char separator) {
    std::map<std::string, std::string> fields;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (trim(line).empty()) {
            if (!fields.empty()) break;
            continue;
        }
        size_t at = line.find(separator);
        if (at == std::string::npos) continue;
        fields.emplace(trim(line.substr(0, at)), trim(line.substr(at + 1)));
    }
    return fields;
}

// The first three numbers of a text such as "6.1.0-18-amd64"; missing ones stay 0.
void numbers_of(const char* text, uint32_t* out, int count) {
    int n = 0;
    for (const char* p = text; *p && n < count;) {
        if (*p >= '0' && *p <= '9') {
            char* end;
            out[n++] = static_cast<uint32_t>(std::strtoul(p, &end, 10));
            p = end;
            if (*p != '.') break;
            p++;
        } else if (n == 0) {
            p++;
        } else {
            break;
        }
    }
}

uint32_t format_of(uint32_t sdl_format) {
    switch (sdl_format) {
    case SDL_PIXELFORMAT_RGB565:
        return kFormatR5G6B5;
    case SDL_PIXELFORMAT_RGB555:
        return kFormatX1R5G5B5;
    default:
        return kFormatX8R8G8B8;
    }
}

// SDL's video part, started for the question when nobody has started it yet. It stays up afterwards: the graphics
// driver keeps its state for the process, and a later window of the game needs it anyway.
bool video_ready() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

using GetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02;

bool gl_strings(AdapterFacts* out) {
    auto get = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const char* renderer = reinterpret_cast<const char*>(get(kGlRenderer));
    const char* vendor = reinterpret_cast<const char*>(get(kGlVendor));
    const char* version = reinterpret_cast<const char*>(get(kGlVersion));
    if (!renderer || !vendor || !version) return false;
    out->description = utf8_to_cp932(renderer);
    out->device = utf8_to_cp932(vendor);
    out->driver = utf8_to_cp932(version);
    uint32_t gl[1] = {};
    numbers_of(version, gl, 1);
    out->product = gl[0];
    // The driver's release follows the interface version ("4.5 (Core Profile) Mesa 22.3.6").
    const char* rest = version;
    while (*rest && *rest != ' ') rest++;
    numbers_of(rest, out->version, 3);
    out->certification = 0;
    return true;
}

class MachineFacts final : public SysFacts {
public:
    OsFacts os() override {
        OsFacts f;
        struct utsname u;
        if (uname(&u) == 0) {
            uint32_t v[3] = {};
            numbers_of(u.release, v, 3);
            f.major = static_cast<int>(v[0]);
            f.minor = static_cast<int>(v[1]);
            f.build = static_cast<int>(v[2]);
            f.name = u.sysname;
        }
        auto release = read_fields("/etc/os-release", '=');
        if (release.empty()) release = read_fields("/usr/lib/os-release", '=');
        if (!release["PRETTY_NAME"].empty()) {
            f.name = release["PRETTY_NAME"];
        } else if (!release["NAME"].empty()) {
            f.name = release["NAME"];
        }
        f.name = utf8_to_cp932(f.name);
        return f;
    }

    CpuFacts cpu() override {
        CpuFacts f;
        auto info = read_fields("/proc/cpuinfo", ':');
        f.name = utf8_to_cp932(info["model name"]);
        struct utsname u;
        std::string machine = uname(&u) == 0 ? u.machine : "";
        if (!info["cpu family"].empty()) {
            f.identifier =
                machine + " Family " + info["cpu family"] + " Model " + info["model"] + " Stepping " + info["stepping"];
        } else {
            f.identifier = machine;
        }
        if (!info["cpu MHz"].empty()) f.mhz = std::atoi(info["cpu MHz"].c_str());
        return f;
    }

    MemoryFacts memory() override {
        MemoryFacts f;
        struct sysinfo si;
        if (sysinfo(&si) == 0) {
            f.total = uint64_t{si.totalram} * si.mem_unit;
            f.available = (uint64_t{si.freeram} + si.bufferram) * si.mem_unit;
        }
        return f;
    }

    bool display_mode(DisplayModeFacts* out) override {
        SDL_DisplayMode mode;
        if (!video_ready() || SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
        out->width = static_cast<uint32_t>(mode.w);
        out->height = static_cast<uint32_t>(mode.h);
        // A display that does not state its rate (a virtual X server, some drivers) runs at the 60 Hz that the
        // adapter's mode list gives every mode and that the game paces itself to.
        out->refresh_rate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 60;
        out->format = format_of(mode.format);
        return true;
    }

    bool adapter(AdapterFacts* out) override {
        // The game's own context answers when there is one; otherwise a hidden window lends one for the question.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext()) return gl_strings(out);
        AllProcessors wide;
        // The driver's library stays loaded too: unloading it would lose what the driver keeps.
        static const bool library = video_ready() && SDL_GL_LoadLibrary(nullptr) == 0;
        if (!library) return false;
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        bool ok = false;
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            ok = gl_strings(out);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
        return ok;
    }
};

MachineFacts machine;
SysFacts* installed = nullptr;

} // namespace

SysFacts& sysfacts() {
    return installed ? *installed : machine;
}

void sysfacts_install(SysFacts* facts) {
    installed = facts;
}

} // namespace plat
