// Facts about the machine for the environment report: the system, the processor, the memory, the display and the
// graphics adapter. Texts are CP932. Tests install a provider of their own so that a report can be compared
// byte for byte.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct OsFacts {
    std::string name; // the distribution's name, or the kernel's
    int major = 0, minor = 0, build = 0;
};

struct CpuFacts {
    std::string name;       // empty when unknown
    std::string identifier; // architecture, family, model and stepping
    int mhz = -1;           // -1 when the system does not say
};

struct MemoryFacts {
    uint64_t total = 0, available = 0; // bytes
};

// Format numbers as the device layer numbers them.
constexpr uint32_t kFormatR5G6B5 = 23;
constexpr uint32_t kFormatX1R5G5B5 = 24;
constexpr uint32_t kFormatX8R8G8B8 = 22;

struct DisplayModeFacts {
    uint32_t width = 0, height = 0, refresh_rate = 0, format = 0; // a rate the display does not state is 60
};

// The adapter as the graphics driver names it: renderer, vendor and version strings.
struct AdapterFacts {
    std::string description, device, driver;
    uint32_t product = 0;       // the graphics interface's major version
    uint32_t version[3] = {};   // the driver's own release numbers
    uint32_t certification = 0; // no certification level exists here: 0
};

class SysFacts {
public:
    virtual ~SysFacts() = default;
    virtual OsFacts os() = 0;
    virtual CpuFacts cpu() = 0;
    virtual MemoryFacts memory() = 0;
    // The display's current mode; false when it cannot be read.
    virtual bool display_mode(DisplayModeFacts* out) = 0;
    // False when no graphics context can be made to ask.
    virtual bool adapter(AdapterFacts* out) = 0;
};

// The installed provider; the machine's own until a test installs another (null restores it).
SysFacts& sysfacts();
void sysfacts_install(SysFacts* facts);

} // namespace plat
