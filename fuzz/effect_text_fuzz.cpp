// Effect texts: parameters and techniques read, then every technique begun and every pass entered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gpu/device_test.hpp"
#include "platform/gpu/effect.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat::gpu;
    // One null device serves all inputs of the process, so only the first call pays for creating
    // it.
    static Device* dev = [] {
        use_null_devices(true);
        Direct3D* d3d = create_direct3d(32);
        PresentParameters pp{};
        Device* d = nullptr;
        d3d->CreateDevice(0, DEVTYPE_HAL, nullptr, 0, &pp, &d);
        d3d->Release();
        return d;
    }();
    Effect* fx = nullptr;
    std::string errors;
    if (CreateEffect(dev, data, static_cast<uint32_t>(size), nullptr, nullptr, 0, nullptr, &fx, &errors) != OK)
        return 0;
    for (const char* name : {"TShader", "Plain"}) {
        uint32_t passes = 0;
        // An effect text need not hold both techniques; one that is absent or will not begin is
        // passed over.
        if (fx->SetTechnique(name) != OK || fx->Begin(&passes, 0) != OK) continue;
        // The cap bounds the time one input can take, and EndPass is called only for a pass that
        // began.
        for (uint32_t p = 0; p < passes && p < 64; p++)
            if (fx->BeginPass(p) == OK) fx->EndPass();
        fx->End();
    }
    fx->Release();
    return 0;
}
