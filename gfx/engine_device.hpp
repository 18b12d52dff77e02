// The device as the engine's objects hold it: a counted reference with the few answers the managers give about it.
// The device layer implements it; the managers only count, hand out and ask for the focus window.
#pragma once
#include <cstdint>

class EngineDevice {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // The focus window of the device's creation parameters.
    virtual void* GetFocusWindow() = 0;

protected:
    virtual ~EngineDevice() = default;
};
